/*
 * Lets actors follow lines made of joined points. Lines are built with CreateLine and AddPoint and
 * belong to this class once AddLine takes them; actors are registered by AddActor and are not
 * deleted here. A lock ties an actor to one segment of one line: Update makes or follows that lock
 * and sends the actor a message about it, and GetPosition works out where a given distance along
 * the line leads. Before a line is deleted, ForgetLine must clear the registrations that point to
 * it.
 */
#include "CLinePhysics.h"

#include "CActor.h"
#include "CMessagePool.h"
#include "Game.h"
#include "RunningLevel.h"

#include <algorithm>
#include <cmath>

namespace
{

float Abs(float v)
{
	return v < 0.0f ? -v : v;
}

irr::core::rect<float> ActorBox(CActor* actor)
{
	const irr::core::rect<irr::s32> box = actor->GetActorColBoxInWorld();
	return irr::core::rect<float>(static_cast<float>(box.UpperLeftCorner.X), static_cast<float>(box.UpperLeftCorner.Y),
		static_cast<float>(box.LowerRightCorner.X), static_cast<float>(box.LowerRightCorner.Y));
}

bool InXRange(const Point2DInfo& a, const Point2DInfo& b, float x)
{
	return x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x);
}

} // namespace

CLinePhysics::CLinePhysics()
{
	m_actors.reserve(64);
}

CLinePhysics::~CLinePhysics()
{
	Release();
}

Line2DInfo* CLinePhysics::CreateLine(int type)
{
	Line2DInfo* line = new Line2DInfo();
	line->type = type;
	return line;
}

bool CLinePhysics::AddPoint(float x, float y, int index, Line2DInfo* line)
{
	if (!line)
		return false;
	line->points.push_back({index, x, y});
	return true;
}

void CLinePhysics::AddLine(Line2DInfo* line)
{
	if (line)
		m_lines.push_back(line);
}

Line2DInfo* CLinePhysics::GetLine(int i) const
{
	return i >= 0 && i < GetLineInfoPoolSize() ? m_lines[static_cast<size_t>(i)] : nullptr;
}

void CLinePhysics::ForgetLine(const Line2DInfo* line)
{
	for (ActorInfo& info : m_actors)
		if (!line || info.line == line)
		{
			info.line = nullptr;
			info.segment = Point2DPairInfo();
			info.locked = false;
		}
}

void CLinePhysics::DelLine(int i)
{
	Line2DInfo* line = GetLine(i);
	if (!line)
		return;
	ForgetLine(line);
	m_lines.erase(m_lines.begin() + i);
	delete line;
}

void CLinePhysics::releaseLines()
{
	// An actor must not keep pointing at a line that is gone.
	ForgetLine(nullptr);
	for (Line2DInfo* line : m_lines)
		delete line;
	m_lines.clear();
}

void CLinePhysics::Release()
{
	m_actors.clear();
	releaseLines();
}

// The pointer leads into m_actors and must not be kept once an actor is added or removed.
ActorInfo* CLinePhysics::Find(const CActor* actor)
{
	for (ActorInfo& info : m_actors)
		if (info.actor == actor)
			return &info;
	return nullptr;
}

const ActorInfo* CLinePhysics::GetActorInfo(const CActor* actor) const
{
	return const_cast<CLinePhysics*>(this)->Find(actor);
}

// Registering an actor again reuses its entry. False can also mean that the actor is registered
// but no lock was tried or found.
bool CLinePhysics::AddActor(CActor* actor, bool lockNow, bool enabled)
{
	if (!actor)
		return false;
	ActorInfo* info = Find(actor);
	if (!info)
	{
		m_actors.push_back(ActorInfo());
		info = &m_actors.back();
		info->actor = actor;
	}
	actor->m_bLinePhysics = enabled;
	if (lockNow || enabled)
		return LockActorToLine(*info, nullptr);
	return false;
}

void CLinePhysics::RemoveActor(CActor* actor)
{
	m_actors.erase(std::remove_if(m_actors.begin(), m_actors.end(), [actor](const ActorInfo& i) { return i.actor == actor; }),
		m_actors.end());
}

bool CLinePhysics::LockActorToLine(CActor* actor, Line2DInfo* line)
{
	ActorInfo* info = Find(actor);
	return info && LockActorToLine(*info, line);
}

bool CLinePhysics::UnlockActorToLine(CActor* actor)
{
	ActorInfo* info = Find(actor);
	if (!info)
		return false;
	// Line and segment are kept, yet while m_bLinePhysics is set the next Update searches for the
	// nearest line again.
	info->locked = false;
	return true;
}

bool CLinePhysics::HasSegment(const ActorInfo& info) const
{
	const int n = info.line ? static_cast<int>(info.line->points.size()) : 0;
	return info.segment.first >= 0 && info.segment.second == info.segment.first + 1 && info.segment.second < n;
}

// Gives the line's y at p.X minus p.Y. From (0, 100) to (100, 200) with p = (25, 110) the line is
// at 125 and out is 15, positive because the line is below the point. A vertical segment has no
// single height and fails; a level one accepts any x, so success is no proof that p.X lies within
// the segment.
bool CLinePhysics::GetPoint2LineDisInY(const Point2DInfo& a, const Point2DInfo& b, irr::core::position2d<float> p, float& out)
{
	if (a.x == b.x)
		return false;
	float h;
	if (a.y == b.y)
		h = a.y;
	else if (Abs(p.X - a.x) < 0.01f)
		h = a.y;
	else if (Abs(p.X - b.x) < 0.01f)
		h = b.y;
	else
	{
		h = a.y + (p.X - a.x) * (b.y - a.y) / (b.x - a.x);
		if (h < std::min(a.y, b.y) || h > std::max(a.y, b.y))
			return false;
	}
	out = h - p.Y;
	return true;
}

bool CLinePhysics::SegmentMeetsRect(const Point2DInfo& a, const Point2DInfo& b, const irr::core::rect<float>& r)
{
	auto inside = [&r](float x, float y) {
		return x >= r.UpperLeftCorner.X && x <= r.LowerRightCorner.X && y >= r.UpperLeftCorner.Y && y <= r.LowerRightCorner.Y;
	};
	if (inside(a.x, a.y) || inside(b.x, b.y))
		return true;
	if (std::max(a.x, b.x) < r.UpperLeftCorner.X || std::min(a.x, b.x) > r.LowerRightCorner.X ||
		std::max(a.y, b.y) < r.UpperLeftCorner.Y || std::min(a.y, b.y) > r.LowerRightCorner.Y)
		return false;
	// What remains to be ruled out is a rectangle wholly on one side of the segment's line. For
	// (0, 30) to (30, 0) and a rectangle from (20, 20) to (40, 40) the bounding boxes overlap, but
	// all four products are positive, so they do not meet. A corner exactly on the line counts for
	// neither side.
	const float corners[4][2] = {{r.UpperLeftCorner.X, r.UpperLeftCorner.Y}, {r.LowerRightCorner.X, r.UpperLeftCorner.Y},
		{r.LowerRightCorner.X, r.LowerRightCorner.Y}, {r.UpperLeftCorner.X, r.LowerRightCorner.Y}};
	int above = 0, below = 0;
	for (const auto& c : corners)
	{
		const float side = (b.x - a.x) * (c[1] - a.y) - (b.y - a.y) * (c[0] - a.x);
		if (side > 0.0f)
			++above;
		else if (side < 0.0f)
			++below;
	}
	return above != 4 && below != 4;
}

bool CLinePhysics::IsLineInCamera(const Line2DInfo& line) const
{
	if (!Game::m_Curlevel)
		return true;
	const irr::core::rect<float> view = Game::m_Curlevel->m_camera.GetCameraRect();
	for (size_t i = 0; i + 1 < line.points.size(); ++i)
		if (SegmentMeetsRect(line.points[i], line.points[i + 1], view))
			return true;
	return false;
}

// Measures vertically from the actor's position, among segments of lines in view whose x range
// holds it; a tie keeps the earlier segment. While Update runs, the view test comes from
// m_lineInView, otherwise it is made here. On failure info is unchanged.
bool CLinePhysics::FindNearestLine(ActorInfo& info)
{
	const irr::core::position2d<float> p(info.actor->m_posX, info.actor->m_posY);
	float best = 1000000.0f;
	Line2DInfo* bestLine = nullptr;
	int bestFirst = -1;
	for (size_t l = 0; l < m_lines.size(); ++l)
	{
		Line2DInfo* line = m_lines[l];
		const bool inView = m_viewCached ? m_lineInView[l] != 0 : IsLineInCamera(*line);
		if (!inView)
			continue;
		for (size_t i = 0; i + 1 < line->points.size(); ++i)
		{
			const Point2DInfo& a = line->points[i];
			const Point2DInfo& b = line->points[i + 1];
			float d;
			if (!InXRange(a, b, p.X) || !GetPoint2LineDisInY(a, b, p, d))
				continue;
			if (Abs(d) < best)
			{
				best = Abs(d);
				bestLine = line;
				bestFirst = static_cast<int>(i);
			}
		}
	}
	if (!bestLine)
		return false;
	info.line = bestLine;
	info.segment.first = bestFirst;
	info.segment.second = bestFirst + 1;
	return true;
}

bool CLinePhysics::BoxMeetsSegment(const ActorInfo& info) const
{
	if (!HasSegment(info))
		return false;
	return SegmentMeetsRect(info.line->points[info.segment.first], info.line->points[info.segment.second],
		ActorBox(info.actor));
}

// A null line means a search for the nearest one. A given line is combined with the segment
// indices info already holds. Either way the collision box must touch that segment, or the actor
// stays unlocked.
bool CLinePhysics::LockActorToLine(ActorInfo& info, Line2DInfo* line)
{
	info.locked = false;
	if (line)
		info.line = line;
	else if (!FindNearestLine(info))
		return false;
	if (!BoxMeetsSegment(info))
		return false;
	info.locked = true;
	return true;
}

bool CLinePhysics::StepSegment(ActorInfo& info, bool forward)
{
	const int n = static_cast<int>(info.line->points.size());
	const int first = info.segment.first + (forward ? 1 : -1);
	if (first < 0 || first + 1 >= n)
		return false;
	info.segment.first = first;
	info.segment.second = first + 1;
	return true;
}

// Points from the segment's first point to its second, whichever way the actor moves. It is zero
// without a lock or on a vertical segment.
irr::core::vector2d<float> CLinePhysics::GetCurLineDirection(CActor* actor)
{
	const ActorInfo* info = Find(actor);
	if (!info || !info->locked || !HasSegment(*info))
		return irr::core::vector2d<float>(0.0f, 0.0f);
	const Point2DInfo& a = info->line->points[info->segment.first];
	const Point2DInfo& b = info->line->points[info->segment.second];
	if (a.x == b.x)
		return irr::core::vector2d<float>(0.0f, 0.0f);
	irr::core::vector2d<float> d(b.x - a.x, b.y - a.y);
	return d.normalize();
}

// Walks from the actor's key point, and the stored segment moves along. With level points at x 0,
// 100 and 200 and the key point at 0, a distance of 130 passes 100 with 30 left and ends at 130.
// Without continueAcross it stops at 100 and sets reachedPoint, which is not cleared here, so the
// caller must do that. Running off the line returns false, though with continueAcross pos still
// receives the end point.
bool CLinePhysics::GetPosition(irr::core::position2d<float>& pos, irr::core::vector2d<float>& dir, CActor* actor,
	float distance, bool continueAcross, bool* reachedPoint)
{
	ActorInfo* info = Find(actor);
	if (!info || !info->locked || !HasSegment(*info))
		return false;
	const LINE_TYPE type = static_cast<LINE_TYPE>(info->line->type);
	const bool forward = distance >= 0.0f;
	float remaining = Abs(distance);
	irr::core::position2d<float> from = actor->GetKeyPoint(type);
	for (;;)
	{
		const Point2DInfo& target = info->line->points[forward ? info->segment.second : info->segment.first];
		const irr::core::vector2d<float> v(target.x - from.X, target.y - from.Y);
		const float length = v.getLength();
		if (remaining <= length)
		{
			// A key point already on the target gives a length of 0, which must not be divided by.
			if (length > 0.0f)
				from += irr::core::position2d<float>(v.X * remaining / length, v.Y * remaining / length);
			dir = GetCurLineDirection(actor);
			pos = actor->ConvertKeyPoint2ActorPoint(type, from);
			return true;
		}
		if (!StepSegment(*info, forward))
		{
			if (continueAcross)
				pos = actor->ConvertKeyPoint2ActorPoint(type, irr::core::position2d<float>(target.x, target.y));
			return false;
		}
		from.set(target.x, target.y);
		if (!continueAcross)
		{
			if (reachedPoint)
				*reachedPoint = true;
			dir = GetCurLineDirection(actor);
			pos = actor->ConvertKeyPoint2ActorPoint(type, from);
			return true;
		}
		remaining -= length;
	}
}

// Returns whether message is to be sent. A disabled actor or one that finds no line gets none;
// failing after the lock sends the LINE_LOST prepared in advance.
bool CLinePhysics::UpdateActor(ActorInfo& info, MZ_MESSAGE_PACK& message)
{
	CActor* actor = info.actor;
	if (!actor->m_bLinePhysics)
	{
		info.line = nullptr;
		info.locked = false;
		return false;
	}
	if (!info.locked && (!LockActorToLine(info, nullptr) || !info.locked))
		return false;

	message = MZ_MESSAGE_PACK(MZ_TAG_LINE_SYSTEM, LINE_LOST, 0, 0, nullptr);
	const irr::core::position2d<float> k = actor->GetKeyPoint(static_cast<LINE_TYPE>(info.line->type));
	{
		// The step goes towards the nearer end: with a.x = 100, b.x = 200 and a key point at 205
		// the distances are 105 and 5, so it moves forward.
		const Point2DInfo& a = info.line->points[info.segment.first];
		const Point2DInfo& b = info.line->points[info.segment.second];
		// The segment follows the key point one point a frame.
		if (!InXRange(a, b, k.X) && !StepSegment(info, !(Abs(k.X - a.x) < Abs(b.x - k.X))))
		{
			info.locked = false;
			return true;
		}
	}
	const Point2DInfo& a = info.line->points[info.segment.first];
	const Point2DInfo& b = info.line->points[info.segment.second];
	float d;
	if (!GetPoint2LineDisInY(a, b, k, d))
	{
		info.locked = false;
		return true;
	}
	const int type = info.line->type;
	const bool reported = type == LINE_TYPE_4 || type == LINE_TYPE_8 || type == LINE_TYPE_16 || type == LINE_TYPE_32 ||
		type == LINE_TYPE_64;
	// The message carries 2 when the actor moves up or its key point is above the line, else 1.
	// The distance is cut to a whole number, so 0.5 is sent as 0 and still gives 2.
	const bool rising = actor->m_vel.Y <= -0.01f || d >= 0.01f;
	message = MZ_MESSAGE_PACK(MZ_TAG_LINE_SYSTEM, reported ? type : 0, static_cast<irr::s32>(d), rising ? 2 : 1, nullptr);
	return true;
}

void CLinePhysics::Update()
{
	// Which lines meet the view is the same for every actor of the frame.
	m_lineInView.resize(m_lines.size());
	for (size_t l = 0; l < m_lines.size(); ++l)
		m_lineInView[l] = IsLineInCamera(*m_lines[l]) ? 1 : 0;
	m_viewCached = true;
	// A receiver may register or unregister actors: the registration is not touched once its
	// message is out, and the walk goes by index.
	for (size_t i = 0; i < m_actors.size(); ++i)
	{
		CActor* actor = m_actors[i].actor;
		MZ_MESSAGE_PACK message;
		if (UpdateActor(m_actors[i], message))
			actor->ReceiveMsg(message);
	}
	m_viewCached = false;
}
