// The level select: a page of the main menu that shows the game's sixteen levels as a carousel of
// 3D cards. The middle card faces the player, three cards on each side stand further back turned
// towards the middle, the rest are hidden. Drags and flings turn the carousel, a tap on a side
// card brings it to the middle and a tap on the middle card starts its level when it is unlocked.
#pragma once

#include "CMenuStateMachine.h"
#include "TouchPad.h"

#include <irrlicht/vector3d.h>
#include <memory>

class BackButton;
class Font;
class MSLevelSelectMenu;

namespace irr
{
namespace scene
{
class IMeshSceneNode;
}
namespace video
{
class ITexture;
}
} // namespace irr

//! Every touch while the level select is entered: taps become OnClick, moves become drag steps
//! of 80 points from where the finger went down, and fast moves become flings of several slots.
//! Positions in the 480 x 320 screen points, times in seconds.
class LevelSelectMenuTouchEventListener : public TouchEventListener
{
public:
	//! A move faster than this (points per second) is a fling.
	static constexpr float FLING_SPEED = 2000.0f;
	//! One drag step, in points.
	static constexpr float DRAG_STEP = 80.0f;
	//! A fling turns at most this many slots.
	static constexpr int MAX_FLING_SLOTS = 6;

	explicit LevelSelectMenuTouchEventListener(MSLevelSelectMenu* page);

	void TouchBegan(float x, float y, double time) override;
	void TouchMoved(float x, float y, double time) override;
	void TouchEnded(float x, float y, double time) override;
	void TouchCancelled(float, float, double) override {}

	MSLevelSelectMenu* m_page;
	bool m_pressed;
	float m_startX, m_startY;
	double m_startTime;
	bool m_dragged;
	float m_lastX, m_lastY;
	double m_lastTime;
	float m_lastStep;
};

class MSLevelSelectMenu : public CMenuState
{
public:
	static constexpr int CARD_COUNT = 16;
	static constexpr int SLOT_COUNT = 7;
	static constexpr int MIDDLE_SLOT = 3;
	//! Every move of every card takes this long (ms), however many slots it spans.
	static constexpr float MOVE_TIME = 150.0f;

	//! The level each card starts.
	static const int level_id[CARD_COUNT];
	//! Each card's picture.
	static const char* const sCardTexture[CARD_COUNT];
	static const char* const MASK_TEXTURE;
	static const char* const LOCK_TEXTURE;
	//! Pose of each visible slot; slot 0's is also the resting pose of the cards hidden beyond
	//! the left end, slot 6's that of the cards hidden beyond the right end.
	static const irr::core::vector3df sCardPos[SLOT_COUNT];
	static const float sCardOrient[SLOT_COUNT];
	//! False while a level select page is entered, true from its exit on: taps are ignored then.
	static bool sEnterMenuExit;

	//! One level card: a textured quad in its own mesh node of the scene manager.
	class Card
	{
	public:
		Card();
		//! Releases the card first.
		~Card();

		//! Builds the card and places it at the pose of its slot (once).
		void Init(int index, int slot);
		//! Mesh, picture and node; false when the picture cannot be loaded (a resource error).
		bool Build();
		//! Removes the node from the scene.
		void Release();
		//! The lock picture on the first layer instead of the card's own.
		void Lock();
		void Unlock();
		//! The darkening mask on the second layer (every card but the middle one wears it).
		void SetMaskEnabled(bool on);
		//! Starts the move to the target slot: a visible target is reached in MOVE_TIME, a
		//! hidden one at once.
		void StartMoving();
		//! Advances a move by dt ms.
		void Update(float dt);

		template <class T>
		static T LinearInterpolate(float t, const T& a, const T& b)
		{
			if (t <= 0.0f)
				return a;
			if (t >= 1.0f)
				return b;
			return a + (b - a) * t;
		}

		bool m_initialised;
		irr::video::ITexture* mScreenShot;
		int m_index;
		irr::scene::IMeshSceneNode* m_node;
		int m_slot;
		int m_targetSlot;
		bool m_moving;
		float m_elapsed;
		float m_angle;
		irr::core::vector3df m_startPos, m_endPos;
		float m_startAngle, m_endAngle;
		bool m_mask;
		bool m_locked;

	private:
		void SetLayer(int layer, const char* texture);
		void PlaceAt(const irr::core::vector3df& position, float angle);
	};

	//! The mask picture every card shares (loaded with the first card).
	static irr::video::ITexture* mMask;

	MSLevelSelectMenu();
	~MSLevelSelectMenu() override;
	const char* GetClassName() override { return m_szClassName; }

	void Enter(bool resumed) override;
	void Exit() override;
	//! Starts a pending level, else turns the carousel on the game clock.
	void Update() override;
	void Draw(const CMenuStateMachine* machine) const override;

	//! No card is moving.
	bool AreAllCardsReady() const;
	//! A tap at screen point (x, y).
	void OnClick(int x, int y);
	//! n > 0 turns rightward by n slots, n < 0 leftward by -n.
	void OnDrag(int n);
	//! A finger moving right brings lower-numbered cards towards the middle; card 0 never
	//! passes the middle.
	void OnDragRightward(int n);
	//! The mirror of OnDragRightward; card 15 never passes the middle.
	void OnDragLeftward(int n);

	//! The card in the middle slot, or null.
	const Card* MiddleCard() const;
	//! The level that starts at the next update, -1 when none.
	int PendingLevel() const { return m_pendingLevel; }

	static const char* m_szClassName;

	std::unique_ptr<Card> m_cards[CARD_COUNT];
	std::unique_ptr<BackButton> m_pBackButton;
	Font* m_titleFont;
	Font* m_levelNameFont;
	Font* m_bestTimeFont;
	std::unique_ptr<LevelSelectMenuTouchEventListener> m_listener;
	int m_pendingLevel;

private:
	void MoveAllBy(int shift);
	void DeleteCards();
};

//! The best-time line under the cards for a best time in ms (0: none yet), at most 255
//! characters.
void FormatLevelBestTime(int bestTimeMs, wchar_t* out, size_t size);
