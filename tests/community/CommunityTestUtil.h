#pragma once

// Shared pieces of the community suites: a fixture that points the client's folders at a fresh
// temporary folder and resets its process-wide state, and a graphics object that records the
// regions it would draw instead of drawing them.

#include "CTSLiveGraphics.h"
#include "TSLiveClient.h"
#include "TSVondrelObserver.h"
#include "TSLPlatform.h"
#include "TestSupport.h"
#include "VDApi.h"

#include <gtest/gtest.h>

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

// A graphics object that draws nothing and calls no GL.
class NullGraphics : public tslive::CTSLiveGraphics
{
public:
	void DrawRegion(tslive::CTSLiveImage*, int, int, int, int, int, int, int, unsigned) override {}
	void DrawRegion_NoClip_NoTranslat(tslive::CTSLiveImage*, int, int, int, int, int, int, int, unsigned) override {}
	void FillRect(int x, int y, int w, int h) override { fills.push_back({x, y, w, h}); }
	void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
	void FillTriangle(int, int, int, int, int, int) override {}
	void BeginDraw2D(int, int) override { ++passes; }
	void EndDraw2D() override {}
	void BeginScale(float, float, int, int) override {}
	void EndScale() override {}
	void EnableBatch(bool) override {}
	void BeginDraw3D() override {}
	void EndDraw3D() override {}
	void BeginRotate(float, int, int) override {}
	void EndRotate() override {}
	struct Fill
	{
		int x, y, w, h;
	};
	std::vector<Fill> fills;
	int passes = 0;
};

} // namespace communitytest
