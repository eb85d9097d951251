#pragma once

// The level's walkable polylines (ropes and wires to hang from, slopes and tracks to follow) and
// the actors registered with them. Each frame every registered actor is kept on, or looks for, the
// segment of a line under or above its key point and gets one message with the vertical distance
// to it (sender MZ_TAG_LINE_SYSTEM). The actors decide what to do with it: the lines never move
// anybody. On request GetPosition tells where a key point lands after moving along its line.

#include "LineType.h"

#include <irrlicht/position2d.h>
#include <irrlicht/rect.h>
#include <irrlicht/vector2d.h>

#include <vector>

class CActor;
struct MZ_MESSAGE_PACK;

struct Point2DInfo
{
	int index; //!< the point's position in the file's record
	float x, y;
};

struct Line2DInfo
{
	std::vector<Point2DInfo> points; //!< in file order
	int type;
};

//! The current segment of an actor: two consecutive points of its line, first the earlier one.
struct Point2DPairInfo
{
	int first = -1;
	int second = -1;
};

//! One registered actor.
struct ActorInfo
{
	CActor* actor = nullptr;
	Line2DInfo* line = nullptr; //!< null when none
	Point2DPairInfo segment;    //!< valid once a search found one
	bool locked = false;
};

class CLinePhysics
{
public:
	//! Kinds of the line message: the line types 4 to 64, or this when the line was lost.
	static constexpr int LINE_LOST = 2;

	CLinePhysics();
	~CLinePhysics();

	//! A new empty line of the type, not yet added.
	Line2DInfo* CreateLine(int type);
	//! Appends a point; false for a null line.
	bool AddPoint(float x, float y, int index, Line2DInfo* line);
	//! The level owns the line from now on.
	void AddLine(Line2DInfo* line);
	Line2DInfo* GetLine(int i) const;
	int GetLineInfoPoolSize() const { return static_cast<int>(m_lines.size()); }
	//! Deletes line i (nothing out of range); actors on it lose it.
	void DelLine(int i);
	//! Deletes every line; the registered actors stay, unlocked and without a line.
	void releaseLines();
	//! Deletes every registration and every line.
	void Release();

	//! Registers the actor, stores `enabled` in its m_bLinePhysics and, when lockNow or enabled is
	//! set, tries to lock it to the nearest line: the result of that try (false when none was made).
	bool AddActor(CActor* actor, bool lockNow, bool enabled);
	void RemoveActor(CActor* actor);
	//! Locks a registered actor to `line` (its segment kept), or to the nearest line under or
	//! above it when line is null, if its collision box meets the segment.
	bool LockActorToLine(CActor* actor, Line2DInfo* line);
	bool UnlockActorToLine(CActor* actor);
	//! Unit direction of the actor's segment, first to second point; (0, 0) when the actor is not
	//! locked, has no segment, or the segment is vertical.
	irr::core::vector2d<float> GetCurLineDirection(CActor* actor);
	//! Where the actor's key point lands after `distance` along its line (forward for distance
	//! >= 0), as an actor position, and the direction of the segment it ends on. Without
	//! `continueAcross` a move past the segment's end stops at its end point (reachedPoint set) and
	//! the segment steps on; with it the rest of the distance goes on along the following segments.
	//! False when the actor is not locked on a line, or the line ends on the way (pos then holds
	//! its end point when continuing).
	bool GetPosition(irr::core::position2d<float>& pos, irr::core::vector2d<float>& dir, CActor* actor, float distance,
		bool continueAcross, bool* reachedPoint);
	//! Once a frame: every registered actor's line message.
	void Update();

	const ActorInfo* GetActorInfo(const CActor* actor) const;

	//! The height of segment AB at P's x minus P's y (positive: the line is below P). False for a
	//! vertical segment or when P's x is outside a sloped segment.
	static bool GetPoint2LineDisInY(const Point2DInfo& a, const Point2DInfo& b, irr::core::position2d<float> p, float& out);
	//! Whether the segment AB meets the rectangle: an end point inside, or bounding boxes
	//! overlapping and the corners not all strictly on one side of the segment's line.
	static bool SegmentMeetsRect(const Point2DInfo& a, const Point2DInfo& b, const irr::core::rect<float>& r);

private:
	ActorInfo* Find(const CActor* actor);
	bool IsLineInCamera(const Line2DInfo& line) const;
	bool FindNearestLine(ActorInfo& info);
	bool BoxMeetsSegment(const ActorInfo& info) const;
	bool LockActorToLine(ActorInfo& info, Line2DInfo* line);
	bool HasSegment(const ActorInfo& info) const;
	//! Moves the segment one point forward (toward the end of the line) or back; false at the end.
	static bool StepSegment(ActorInfo& info, bool forward);
	//! The actor's line work of the frame; true when `message` is to be sent to it.
	bool UpdateActor(ActorInfo& info, MZ_MESSAGE_PACK& message);
	void ForgetLine(const Line2DInfo* line);

	std::vector<ActorInfo> m_actors; //!< in registration order
	std::vector<Line2DInfo*> m_lines;
	//! Which lines meet the view this frame; filled at the start of Update.
	std::vector<char> m_lineInView;
	bool m_viewCached = false;
};
