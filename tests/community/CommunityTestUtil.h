#pragma once

// Shared pieces of the community suites: a fixture that points the client's folders at a fresh
// temporary folder and resets its process-wide state, a graphics object that records the
// regions it would draw instead of drawing them, a root with the bundle's fonts, and running a
// client a frame at a time.

#include "CTSLive.h"
#include "CTSLiveASprite.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "CTSLiveTouchpad.h"
#include "TSLiveClient.h"
#include "TSLiveState.h"
#include "TSVondrelObserver.h"
#include "TSLPlatform.h"
#include "TSLiveResFile.h"
#include "TestSupport.h"
#include "VDApi.h"
#include "CTSLive.h"
#include "StringManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace communitytest
{

//! An observer that ignores everything; tests override what they watch.
class QuietObserver : public tslive::TSVondrelObserver
{
public:
	void OnMenuItemClicked(int) override {}
	void OnNetworkError() override {}
	void OnRequestTimeout(int) override {}
	void OnRequestSuccess(int, char*, int) override {}
	void OnRequestFailure(int, int) override {}
	void OnChatConnected() override {}
	void OnChatDisconnect(int) override {}
	void OnChatRoster(const char*, const char*, const char*, int) override {}
	void OnChatRosterPresence(const char*, const char*, const char*, int) override {}
	void OnChatSession(char*) override {}
	void OnChatMessage(char*, char*) override {}
	void OnChatAddBuddy(const char*) override {}
	void OnChatRemoveBuddy(const char*) override {}
	void OnChatBuddyRequest(const char*, const char*) override {}
	void OnChatRoomInvitation(const char*, const char*, const char*, const char*) override {}
	void OnChatRoomMessage(const char*, const char*, const char*) override {}
	void OnChatRoomFound(const char*, const char*) override {}
	void OnChatRoomPresence(const char*, const char*, int) override {}
	void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
	void OnChatRoomConfigResult(const char*, bool) override {}
};

//! The client's clock moved by hand while the object lives (the real clock again after it): it
//! reads what the test set and moves only when the test moves it, so what is timed on it (the
//! password store's limits, the chat's connect limit, request time-outs) happens at a step of the
//! test, however fast the machine runs. One at a time; other threads may read it.
class HandClock
{
public:
	explicit HandClock(std::int64_t start = 0)
	{
		s_now = start;
		tslive::TSLSetClockSource(&Read);
	}
	~HandClock() { tslive::TSLSetClockSource(nullptr); }
	HandClock(const HandClock&) = delete;
	HandClock& operator=(const HandClock&) = delete;

	void Set(std::int64_t ms) { s_now = ms; }
	void Advance(std::int64_t ms) { s_now += ms; }
	std::int64_t Now() const { return s_now; }

private:
	static std::int64_t Read() { return s_now; }
	static inline std::atomic<std::int64_t> s_now{0};
};

class ClientFolders : public ::testing::Test
{
protected:
	void SetUp() override
	{
		tslive::TSLSetResourcePath(dir.path());
		tslive::TSLSetDocumentsPath(dir.path());
		tslive::Client() = tslive::ClientContext();
		tslive::tslSetOrientation(0);
	}
	void TearDown() override
	{
		tslive::VD_API_FILE_CLOSE_ALL();
		tslive::Client() = tslive::ClientContext();
		tslive::TSLSetClockSource(nullptr);
	}

	mwtest::TempDir dir;
};

//! One region the graphics would draw, after clipping.
struct DrawnRegion
{
	int srcX, srcY, w, h, transform, x, y;
	bool operator==(const DrawnRegion& o) const
	{
		return srcX == o.srcX && srcY == o.srcY && w == o.w && h == o.h && transform == o.transform && x == o.x &&
			y == o.y;
	}
};

inline std::ostream& operator<<(std::ostream& os, const DrawnRegion& r)
{
	return os << "{src " << r.srcX << "," << r.srcY << " " << r.w << "x" << r.h << " t" << r.transform << " at "
			  << r.x << "," << r.y << "}";
}

//! A graphics object that calls no GL: it keeps the rectangles filled, counts the 2D passes and
//! records the regions drawn (the source x and y, where they went) and the scale factors.
class NullGraphics : public tslive::CTSLiveGraphics
{
public:
	struct Fill
	{
		int x, y, w, h;
	};
	struct Drawn
	{
		int srcX, srcY, x, y, w, h;
	};
	void DrawRegion(tslive::CTSLiveImage*, int srcX, int srcY, int w, int h, int, int x, int y, unsigned) override
	{
		drawn.push_back({srcX, srcY, x, y, w, h});
	}
	void DrawRegion_NoClip_NoTranslat(tslive::CTSLiveImage*, int, int, int, int, int, int, int, unsigned) override {}
	void FillRect(int x, int y, int w, int h) override { fills.push_back({x, y, w, h}); }
	void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
	void FillTriangle(int, int, int, int, int, int) override {}
	void BeginDraw2D(int, int) override { ++passes; }
	void EndDraw2D() override {}
	void BeginScale(float sx, float sy, int, int) override { scales.push_back({sx, sy}); }
	void EndScale() override {}
	void EnableBatch(bool) override {}
	void BeginDraw3D() override {}
	void EndDraw3D() override {}
	void BeginRotate(float, int, int) override {}
	void EndRotate() override {}
	std::vector<Fill> fills;
	std::vector<Drawn> drawn;
	int passes = 0;
	std::vector<std::pair<float, float>> scales;
};

class RecordingGraphics : public tslive::CTSLiveGraphicsGL
{
public:
	void DrawRegion_NoClip_NoTranslat(tslive::CTSLiveImage*, int srcX, int srcY, int w, int h, int transform, int x,
		int y, unsigned) override
	{
		regions.push_back({srcX, srcY, w, h, transform, x, y});
		colors.push_back(m_tint ? m_color : 0xFFFFFFFF);
	}
	std::vector<DrawnRegion> regions;
	std::vector<unsigned> colors;
};

//! The client's own fonts, read from the bundle's font pack with the further characters it lists,
//! each loaded when first asked for.
class ClientFonts
{
public:
	ClientFonts() = default;
	~ClientFonts() { tslive::CTSLiveFont::SetExtraCharacters({}); }
	ClientFonts(const ClientFonts&) = delete;
	ClientFonts& operator=(const ClientFonts&) = delete;

	tslive::CTSLiveFont* Get(int i)
	{
		if (i < 0 || i >= tslive::CTSLive::kFonts)
			return nullptr;
		if (!fonts[i])
		{
			tslive::CTSLiveResFile pack;
			EXPECT_TRUE(pack.OpenPath((mwtest::BundleDir() + "/data/community/tsl_font.pak").c_str()));
			const std::string name = "font" + std::to_string(i + 1) + ".bsprite";
			const std::vector<char> bytes = Record(pack, name);
			sprites[i] = std::make_unique<tslive::CTSLiveASprite>();
			EXPECT_TRUE(sprites[i]->Load(bytes.data(), static_cast<int>(bytes.size()), 0)) << name;
			fonts[i] = std::make_unique<tslive::CTSLiveFont>();
			fonts[i]->SetSprite(sprites[i].get());
			fonts[i]->SetCharSpacing(tslive::CTSLive::kFontCharSpacing[i]);
			const std::vector<char> chr = Record(pack, "font.chr");
			std::vector<std::uint32_t> extra;
			for (std::size_t k = 0; k + 1 < chr.size(); k += 2)
				extra.push_back(static_cast<unsigned char>(chr[k]) | static_cast<unsigned char>(chr[k + 1]) << 8);
			tslive::CTSLiveFont::SetExtraCharacters(extra);
		}
		return fonts[i].get();
	}
	std::unique_ptr<tslive::CTSLiveASprite> sprites[tslive::CTSLive::kFonts];
	std::unique_ptr<tslive::CTSLiveFont> fonts[tslive::CTSLive::kFonts];

private:
	static std::vector<char> Record(tslive::CTSLiveResFile& pack, const std::string& name)
	{
		const tslive::CTSLiveResFile::Entry* entry = pack.FindRecord(name.c_str());
		const int size = entry ? pack.GetRecordSize(entry) : 0;
		std::vector<char> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
		if (size > 0)
			pack.ReadRecord(entry, bytes.data(), static_cast<unsigned>(size));
		return bytes;
	}
};

//! A root whose fonts are the client's own (a root given a recording graphics object loads no
//! packs).
class FontRoot : public tslive::CTSLive
{
public:
	using CTSLive::CTSLive;
	tslive::CTSLiveFont* GetFont(int i) override { return clientFonts.Get(i); }
	ClientFonts clientFonts;
};

//! A touch event of that kind (press, release, move) at (x, y) on the landscape screen.
inline _event TouchEvent(int kind, int x, int y)
{
	_event e;
	e.kind = kind;
	e.x = x;
	e.y = y;
	return e;
}

//! The English string table ("EN.bin", "EN.off") of ids 0 to last in folder: every text reads
//! "s<id>" but the ones given.
inline void WriteNumberedStrings(const std::string& folder, const std::map<int, std::string>& texts = {},
	int last = tslive::StringManager::kLastId)
{
	std::string bin;
	std::vector<std::uint16_t> offsets;
	for (int id = 0; id <= last; ++id)
	{
		if (id > 0)
			offsets.push_back(static_cast<std::uint16_t>(bin.size()));
		const auto given = texts.find(id);
		bin += given != texts.end() ? given->second : "s" + std::to_string(id);
		bin += '\0';
	}
	std::ofstream(folder + "/EN.bin", std::ios::binary) << bin;
	std::ofstream off(folder + "/EN.off", std::ios::binary);
	const std::uint16_t count = static_cast<std::uint16_t>(offsets.size());
	off.write(reinterpret_cast<const char*>(&count), 2);
	off.write(reinterpret_cast<const char*>(offsets.data()), static_cast<std::streamsize>(offsets.size() * 2));
}

//! Runs frames (frame()) until done says so, 60 s at most; done's last answer. What is waited on
//! (the stand-in servers, the chat server's joins) takes moments; the bound only stops a test that
//! already fails, so it is far above what a machine busy with the whole suite beside it needs (a
//! chat join took over 10 s there), and below the test's own time-out.
inline bool RunFramesUntil(const std::function<void()>& frame, const std::function<bool()>& done)
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	while (std::chrono::steady_clock::now() < end)
	{
		if (done())
			return true;
		frame();
	}
	return done();
}

//! Writes the client's configuration (oconf.bar) to file: the stand-in services' lines, then the
//! chat server's address, domains and certificate.
template <class Services, class ChatServer>
void WriteChatConfig(const std::string& file, const Services& services, const ChatServer& chat)
{
	std::ofstream(file) << services.ConfigText() << "ChatServer:" << chat.Address()
						<< "\nChatDomian:" << ChatServer::kDomain << "\nChatRoomDomian:" << ChatServer::kRoomDomain
						<< "\nCAFile:" << chat.CAFile() << "\n";
}

//! One frame of the client, then a millisecond for the servers' threads.
inline void RunFrame(tslive::CTSLive& root)
{
	root.Update();
	std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

//! Frames of the client until done says so (60 s at most); whether it did.
inline bool RunFramesUntil(tslive::CTSLive& root, const std::function<bool()>& done)
{
	return RunFramesUntil([&] { RunFrame(root); }, done);
}

//! A plain screen standing first on the client's stack in tests that push the screen under test
//! above it: it clears the screen, shows the base's buttons and does nothing else.
class PlainScreen : public tslive::TSLiveState
{
public:
	PlainScreen(tslive::TSLiveStateHandler* handler, int state) : TSLiveState(handler, true), m_state(state)
	{
		EnableGo(false);
	}
	void SwitchState() override {}
	void Paint() override
	{
		m_handler->ClearScreen();
		TSLiveState::Paint();
	}
	int State() override { return m_state; }
	bool IsProcess() override { return false; }

private:
	int m_state;
};

} // namespace communitytest
