#pragma once

// The client root: it owns the client's resources (display, graphics, packs, fonts, sprites,
// string table, touch pad) and a stack of at most 19 screens, runs one client frame per game
// frame and draws the whole landscape 480 x 320 screen. Only the top screen is updated, gets
// the frame's touch event and is painted. A popped screen is kept on a list of its own until the
// start of the next frame deletes it, so screens may pop themselves (and push others) inside
// their own callbacks.

#include "CTSLiveGraphics.h"
#include "CTSLiveTouchpad.h"
#include "TSLiveState.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tslive
{

class CTSLiveFont;
class CTSLiveASprite;
class CTSLiveResFile;
class CTSLiveResourceManager;
class CTSLiveImageCache;
class StringManager;

//! The invitation overlay the root shows over a screen that is not busy (the chat's invitation
//! screen fills it in).
class TSLiveInvitationOverlay : public TSLiveState
{
public:
	using TSLiveState::TSLiveState;
	//! The screen to return to when the overlay closes.
	virtual void SetLastState(TSLiveState* state) = 0;
	virtual void PushInvitation(const char* room, const char* invitor, const char* reason) = 0;
};

class CTSLive : public TSLiveStateHandler
{
public:
	static constexpr int kStackSlots = 20;
	//! Screens the stack holds (slot 0 stays empty).
	static constexpr int kMaxScreens = kStackSlots - 1;
	static constexpr int kFonts = 14;
	static constexpr int kSprites = 5;
	//! The character spacing each font slot gets when it is loaded.
	static const int kFontCharSpacing[kFonts];

	CTSLive(void* application, void* window, void* view, int language, const char* device, bool leaderboard);
	~CTSLive() override;
	CTSLive(const CTSLive&) = delete;
	CTSLive& operator=(const CTSLive&) = delete;

	//! One client frame; the finished flag.
	bool Update();
	//! The latest touch of the portrait view; the next Update makes it the frame's event.
	void handleTouch(float x, float y, bool pressed);
	//! The keyboard's way back (Escape): the next Update hands it to the top screen.
	void handleBackKey() { m_backKey = true; }
	void SetOrientation(int orientation);
	void SetInviteToPlay(bool on) { m_inviteToPlay = on; }
	bool GetInviteToPlay() const { return m_inviteToPlay; }
	bool GetLeaderboardItem() const { return m_leaderboard; }
	void SetLanguage(int language);
	int GetLanguage() const { return m_language; }
	//! The device text the sign-in and registration requests carry; null when none was given (the
	//! game gives none), and the requests then carry no device field at all.
	const char* GetDevice() const { return m_hasDevice ? m_device.c_str() : nullptr; }
	bool IsTerminated() const { return m_terminate; }
	void Paint();

	bool PushTSLiveState(TSLiveState* state) override;
	bool PopTSLiveState(bool switchState) override;
	TSLiveState* GetCurState() override { return m_count > 0 ? m_stack[m_count] : nullptr; }
	void TerminateGame() override { m_terminate = true; }
	void ClearScreen() override;
	CTSLiveFont* GetFont(int i) override;
	CTSLiveGraphics* GetGraphics() override { return m_graphics.get(); }
	CTSLiveASprite* GetASprite(int i) override;
	void DrawButton(const _TouchRect& rect) override;
	void DrawImage(CTSLiveImage* image, int x, int y, int anchor) override;
	TSLiveState* GetChatState() override;
	void QueueDisconnect() override { m_disconnectQueued = true; }
	bool QueueInvitation(TSLiveState* returnTo, const char* room, const char* invitor, const char* reason) override;

	int GetStackCount() const { return m_count; }
	//! Popped screens waiting for deletion.
	int GetPoppedCount() const { return static_cast<int>(m_popped.size()); }
	bool IsDisconnectQueued() const { return m_disconnectQueued; }
	TSLiveInvitationOverlay* GetInvitationOverlay() const { return m_invitation; }
	//! An overlay tells the root when it goes: the root's reference ends when it names that
	//! overlay or one that lies on the stack.
	void ForgetInvitationOverlay(TSLiveInvitationOverlay* overlay);

	//! The screen the client starts on, made on the first frame (null: the client's own).
	static TSLiveState* (*s_makeFirstScreen)(TSLiveStateHandler* handler);
	//! The disconnect screen, made over the top screen of the moment it is shown (null: the
	//! client's own).
	static TSLiveState* (*s_makeDisconnect)(TSLiveStateHandler* handler, TSLiveState* below);
	//! The invitation overlay (null: the chat's own).
	static TSLiveInvitationOverlay* (*s_makeInvitation)(TSLiveStateHandler* handler, TSLiveState* returnTo);

	//! Runs the client without its packs: draws on graphics (not through OpenGL), no fonts or
	//! sprites. For tests of the screens.
	void UseGraphics(std::unique_ptr<CTSLiveGraphics> graphics);

private:
	void Initialize();
	void InitFont();
	void DeletePopped();
	//! Whether state is on the stack (popped ones are not).
	bool IsStacked(const TSLiveState* state) const;

	std::unique_ptr<StringManager> m_strings;
	std::array<std::unique_ptr<CTSLiveASprite>, kSprites> m_sprites;
	TSLiveInvitationOverlay* m_invitation = nullptr;
	bool m_disconnectQueued = false;
	bool m_terminate = false;
	std::unique_ptr<CTSLiveResFile> m_pack;
	std::unique_ptr<CTSLiveResourceManager> m_resources;
	std::unique_ptr<CTSLiveDisplay> m_display;
	CTSLiveGlRenderer m_renderer;
	CTSLiveGL3DCamera m_camera;
	int m_width = 480, m_height = 320;
	std::unique_ptr<CTSLiveGraphics> m_graphics;
	std::array<std::unique_ptr<CTSLiveFont>, kFonts> m_fonts;
	std::unique_ptr<CTSLiveTouchpad> m_touchpad;
	std::array<TSLiveState*, kStackSlots> m_stack{};
	int m_count = 0;
	std::vector<TSLiveState*> m_popped;
	void* m_application;
	void* m_window;
	void* m_view;
	int m_language;
	std::string m_device;
	bool m_hasDevice;
	bool m_leaderboard;
	bool m_inviteToPlay = true;
	float m_touchX = 0, m_touchY = 0;
	bool m_touchPressed = false;
	// A press no frame has seen yet, and its release, which waits for the frame after it: a tap
	// quicker than a frame (a busy machine's) is still a tap.
	bool m_pressUnseen = false;
	bool m_releaseWaiting = false;
	bool m_backKey = false;
	std::unique_ptr<CTSLiveImageCache> m_images;
	bool m_initialized = false;
};

//! The running root (null while no client runs).
extern CTSLive* g_pTSLiveInstance;

} // namespace tslive
