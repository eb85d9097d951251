// The level editor's tools on the physics world: drawing, dragging, deleting and retyping ground
// polygons and walkable lines, their outlines, the edited physics file and its reload.

#include "Physics.h"

#include "CLinePhysics.h"
#include "EditorView.h"
#include "Game.h"
#include "GameGlobals.h"
#include "SaveFileGuard.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// A kind's place in this table is the index the property functions pass around, and the value is
// the fixture's category bit. The last three are out of numeric order: 4096 is index 9, 1024 index
// 10 and 2048 index 11, so an index cannot be worked out by counting bits. KindColour's table
// follows the same order, and a change here must be made there too.
const int kGroundKindBits[12] = {2, 4, 8, 16, 32, 64, 128, 256, 512, 4096, 1024, 2048};
// The step from 16 to 64 is part of the table: type 32 has no index and comes back as -1.
const int kLineTypes[6] = {1, 2, 4, 8, 16, 64};
// Pixels on each side of a point, inclusive, so the pointer catches a point within a 19 by 19
// pixel square.
const int kHoverRange = 9;

typedef irr::core::position2d<int> Point;

bool Hovered(const Point& screen, const Point& mouse)
{
	return std::abs(mouse.X - screen.X) <= kHoverRange && std::abs(mouse.Y - screen.Y) <= kHoverRange;
}

// Truncates toward zero. The ground body sits at the origin, so a ground vertex is already a level
// point and needs no body transform.
Point ToPoint(const b2Vec2& v)
{
	return Point(static_cast<int>(v.x), static_cast<int>(v.y));
}

void Mark(const Point& centre, irr::video::SColor colour)
{
	EditorView::Fill(irr::core::rect<int>(centre.X - 10, centre.Y - 10, centre.X + 10, centre.Y + 10), colour);
}

// Category bits that are not exactly one table value, such as the 0xFFFF of a polygon set to all
// bits, are drawn white.
irr::video::SColor KindColour(int category)
{
	static const irr::u32 kColours[12] = {0xFFFFA000, 0xFF00C0C0, 0xFFC000C0, 0xFFFF4040, 0xFF80FF80, 0xFFFF0000,
		0xFF808080, 0xFFFFFF00, 0xFF4080FF, 0xFFFF80C0, 0xFFC08040, 0xFF40FFC0};
	const int index = Physics::GroundKindIndex(category);
	return irr::video::SColor(index < 0 ? 0xFFFFFFFF : kColours[index]);
}

// The row of a value in one of the tables, and back; -1 for what the table does not hold.
template <size_t N>
int IndexIn(const int (&table)[N], int value)
{
	for (size_t i = 0; i < N; ++i)
		if (table[i] == value)
			return static_cast<int>(i);
	return -1;
}

template <size_t N>
int ValueIn(const int (&table)[N], int index)
{
	return index >= 0 && index < static_cast<int>(N) ? table[index] : -1;
}

// Appends the low 16 bits, low byte first: 4096 becomes the bytes 00 10, and -1 becomes FF FF.
// Larger values wrap silently, so callers limit them beforehand where that matters.
void PutShort(std::vector<unsigned char>& out, int value)
{
	const irr::u16 v = static_cast<irr::u16>(value);
	out.push_back(static_cast<unsigned char>(v & 0xFF));
	out.push_back(static_cast<unsigned char>(v >> 8));
}
} // namespace

int Physics::GroundKindIndex(int categoryBits)
{
	return IndexIn(kGroundKindBits, categoryBits);
}

int Physics::GroundKindBits(int index)
{
	return ValueIn(kGroundKindBits, index);
}

int Physics::LineTypeIndex(int type)
{
	return IndexIn(kLineTypes, type);
}

int Physics::LineTypeOfIndex(int index)
{
	return ValueIn(kLineTypes, index);
}

// -----------------------------------------------------------------------------------------------
// Polygon tool

void Physics::UpdateDebugBox()
{
	if (!m_pWorld || !m_pGroundBody)
		return;
	// Mouse and drag positions are screen pixels, polygon vertices are level points. Adding the
	// origin goes from screen to level, subtracting it goes back.
	const Point origin = EditorView::Origin();
	const Point mouse = EditorView::Mouse();
	const Point level = origin + mouse;
	switch (m_editState)
	{
	case 0:
		// While idle the selection is just what the pointer hovers over, found anew on each
		// update. It becomes a lasting selection when the mode changes to 2 or 3 below.
		m_selPolygon = m_selVertex = -1;
		for (int s = 0; s < static_cast<int>(m_groundPolygons.size()); ++s)
		{
			const GroundPolygon& polygon = m_groundPolygons[s];
			if (!polygon.fixture)
				continue;
			for (int v = 0; v < polygon.count; ++v)
			{
				const Point screen = ToPoint(polygon.vertices[v]) - origin;
				if (!Hovered(screen, mouse))
					continue;
				m_selPolygon = s;
				m_selVertex = v;
				if (EditorView::ButtonDown(0))
				{
					m_editState = 2;
					// The drag starts at the vertex's own screen position, so the outline does not
					// jump if it is drawn before the next update moves m_dragPos to the pointer.
					m_dragPos = m_dragStart = screen;
					return;
				}
				if (EditorView::TakeKey(EditorView::KEY_DELETE_SHAPE))
				{
					m_selPolygon = m_selVertex = -1;
					// The record is reached through the fixture's user data, so it has to go back
					// to the store before the fixture is destroyed.
					FreeShapeProperties(GetShapeProperties(polygon.fixture));
					m_pGroundBody->DestroyFixture(polygon.fixture);
					m_groundPolygons.erase(m_groundPolygons.begin() + s);
					// The erase ends the life of the polygon reference and shifts the later
					// indices, so both loops must be left at once.
					return;
				}
				if (EditorView::ButtonPressed(2))
				{
					m_editState = 3;
					m_pickPos = level;
					return;
				}
			}
		}
		if (EditorView::TakeKey(EditorView::KEY_NEW_SHAPE))
		{
			m_selPolygon = m_selVertex = -1;
			// The last point of a drawing is not fixed yet and follows the pointer. A new drawing
			// therefore starts with two points, the fixed first one and the moving one, both at
			// the pointer.
			m_drawCount = 2;
			m_drawing[0] = m_drawing[1] = level;
			m_editState = 1;
		}
		break;
	case 1:
	{
		m_selPolygon = m_selVertex = -1;
		m_bNotConvex = false;
		// The count before this frame's click. Everything below works with these c points, even
		// when the click appends another.
		const int c = m_drawCount;
		m_drawing[c - 1] = level;
		b2Vec2 points[PHYSICS_POLYGON_MAX_POINTS];
		for (int i = 0; i < c; ++i)
			points[i].Set(static_cast<float>(m_drawing[i].X), static_cast<float>(m_drawing[i].Y));
		// The moving point is tested as the last vertex. Right after the start or after a click it
		// coincides with the point before it, which makes an edge of no length, so the shape
		// counts as not convex until the pointer moves on.
		if (!TestIsContex(c, points, level.X, level.Y, c - 1))
			m_bNotConvex = true;
		if (EditorView::ButtonPressed(0))
		{
			// A click fixes the moving point by appending a new one at the same place. Once the
			// array is full, a click adds nothing and the last point keeps following the pointer.
			if (c < PHYSICS_POLYGON_MAX_POINTS)
				m_drawing[m_drawCount++] = level;
		}
		else if (EditorView::ButtonPressed(2))
			m_editState = 0;
		else if (c > 2 && EditorView::TakeKey(EditorView::KEY_NEW_SHAPE))
		{
			// The key closes the polygon with the moving point as its last vertex. Start at A,
			// click at B, move to C and press the key: c is 3 and the triangle A, B, C results.
			// The drawing ends here even when no polygon comes of it, either because it is not
			// convex or because the store has no free record.
			m_editState = 0;
			ShapeProperties* props = m_bNotConvex ? nullptr : AllocShapeProperties();
			if (props)
			{
				GroundPolygon polygon;
				polygon.count = c;
				for (int i = 0; i < c; ++i)
					polygon.vertices[i] = points[i];
				// At least four entries, since the entries up to index 3 have fixed meanings.
				// Entry 1 must not be zero, because zero there marks a line in the file, and entry
				// 2 matches the category 2 given to the fixture below.
				polygon.fields.assign(static_cast<size_t>(m_fieldCount > 4 ? m_fieldCount : 4), 0);
				polygon.fields[1] = 1;
				polygon.fields[2] = 2;
				polygon.fixture = AddGroundFixture(polygon, 2, 1, props);
				m_groundPolygons.insert(m_groundPolygons.begin(), polygon);
			}
		}
		break;
	}
	case 2:
	{
		// During the drag only this position changes; the polygon and its fixture keep their old
		// vertex until the button is released.
		m_dragPos = mouse;
		if (m_selPolygon < 0 || m_selPolygon >= static_cast<int>(m_groundPolygons.size()))
		{
			m_editState = 0;
			break;
		}
		if (!EditorView::ButtonDown(0))
		{
			m_editState = 0;
			const GroundPolygon& polygon = m_groundPolygons[m_selPolygon];
			// The vertex moves only if the polygon stays strictly convex with it at the release
			// point. The -1 and the null pointers leave kind, damage and direction as they are.
			if (TestIsContex(polygon.count, polygon.vertices, level.X, level.Y, m_selVertex))
				RebuildSelected(m_selVertex, &level, -1, nullptr, nullptr);
			// Otherwise the vertex stays where it was (the outline follows the polygon again).
		}
		break;
	}
	case 3:
		if (EditorView::ButtonPressed(2))
			m_editState = 0;
		break;
	}
}

// Changes the selected polygon by replacing its fixture: the old one is destroyed and a new one is
// made from a changed copy, carrying the same properties record. A null moved, damage or direction
// and a negative category each mean that this value stays. Without a valid selection or a fixture
// nothing happens.
void Physics::RebuildSelected(int vertex, const Point* moved, int category, const short* damage, const short* direction)
{
	if (m_selPolygon < 0 || m_selPolygon >= static_cast<int>(m_groundPolygons.size()) || !m_pGroundBody)
		return;
	// A copy, not a reference, because the entry is erased from the list before the new one is
	// inserted.
	GroundPolygon polygon = m_groundPolygons[m_selPolygon];
	if (!polygon.fixture)
		return;
	// The record and the category are read while the old fixture still exists. The record is not
	// returned to the store, as the new fixture takes it over.
	ShapeProperties* props = GetShapeProperties(polygon.fixture);
	const irr::u16 bits = category >= 0 ? static_cast<irr::u16>(category) : GetShapeCategory(polygon.fixture);
	if (moved && vertex >= 0 && vertex < polygon.count)
		polygon.vertices[vertex].Set(static_cast<float>(moved->X), static_cast<float>(moved->Y));
	m_pGroundBody->DestroyFixture(polygon.fixture);
	m_groundPolygons.erase(m_groundPolygons.begin() + m_selPolygon);
	if (props && damage)
		props->m_damage = *damage;
	if (props && direction)
		props->m_dirMask = *direction;
	// The record keeps its own fields (the polygon's extra values stay with it).
	if (polygon.fields.size() < 4)
		polygon.fields.resize(4, 0);
	// The stored fields are brought into line with the record and the category, so that they do
	// not keep the values from before the change.
	polygon.fields[0] = props ? props->m_dirMask : 0;
	polygon.fields[1] = 1;
	polygon.fields[2] = static_cast<irr::s16>(bits);
	polygon.fields[3] = props ? props->m_damage : 0;
	polygon.fixture = AddGroundFixture(polygon, bits, 0xFFFF, props);
	m_groundPolygons.insert(m_groundPolygons.begin(), polygon);
	// A picked polygon has moved to the front of the list, so the selection follows it to 0 and
	// the next property change reaches the same polygon. After a drag the tool is already idle and
	// looks for a hovered vertex again.
	if (!moved)
		m_selPolygon = 0;
}

// -----------------------------------------------------------------------------------------------
// Line tool

void Physics::UpdateDebugLine()
{
	CLinePhysics* lines = Game::GetCurLinePhysics();
	if (!lines)
		return;
	const Point origin = EditorView::Origin();
	const Point mouse = EditorView::Mouse();
	const Point level = origin + mouse;
	// The mode is the same m_editState the polygon tool uses, so the two tools cannot be in
	// different modes at once.
	switch (m_editState)
	{
	case 0:
		m_selLine = m_selPoint = -1;
		for (int i = 0; i < lines->GetLineInfoPoolSize(); ++i)
		{
			const Line2DInfo* line = lines->GetLine(i);
			for (int j = 0; line && j < static_cast<int>(line->points.size()); ++j)
			{
				const Point screen = Point(static_cast<int>(line->points[j].x), static_cast<int>(line->points[j].y)) - origin;
				if (!Hovered(screen, mouse))
					continue;
				m_selLine = i;
				m_selPoint = j;
				if (EditorView::ButtonDown(0))
				{
					m_editState = 2;
					return;
				}
				if (EditorView::TakeKey(EditorView::KEY_DELETE_SHAPE))
				{
					lines->DelLine(i);
					m_selLine = m_selPoint = -1;
					// The pool has changed, so the index and the line pointer of these loops can
					// no longer be used.
					return;
				}
				if (EditorView::ButtonPressed(2))
				{
					m_editState = 3;
					m_pickPos = level;
					return;
				}
			}
		}
		if (EditorView::TakeKey(EditorView::KEY_NEW_SHAPE))
		{
			// Unlike a polygon, a new line goes into the pool at once, with two points at the
			// pointer, and is extended there while it is drawn.
			m_editState = 1;
			Line2DInfo* line = lines->CreateLine(LINE_TYPE_4);
			lines->AddPoint(static_cast<float>(level.X), static_cast<float>(level.Y), 0, line);
			lines->AddPoint(static_cast<float>(level.X), static_cast<float>(level.Y), 1, line);
			lines->AddLine(line);
		}
		break;
	case 1:
	{
		// The line being drawn is taken to be the last one in the pool. If it is gone or has no
		// points, the tool returns to idle.
		Line2DInfo* line = lines->GetLineInfoPoolSize() > 0 ? lines->GetLine(lines->GetLineInfoPoolSize() - 1) : nullptr;
		if (!line || line->points.empty())
		{
			m_editState = 0;
			break;
		}
		line->points.back().x = static_cast<float>(level.X);
		line->points.back().y = static_cast<float>(level.Y);
		// A click fixes the moving point by adding another; the key ends the line and keeps the
		// moving point as its end. One click and then the key give a line of three points.
		if (EditorView::ButtonPressed(0))
			lines->AddPoint(static_cast<float>(level.X), static_cast<float>(level.Y), static_cast<int>(line->points.size()), line);
		else if (EditorView::TakeKey(EditorView::KEY_NEW_SHAPE))
			m_editState = 0;
		break;
	}
	case 2:
	{
		Line2DInfo* line = m_selLine >= 0 ? lines->GetLine(m_selLine) : nullptr;
		if (line && m_selPoint >= 0 && m_selPoint < static_cast<int>(line->points.size()))
		{
			// A line point is written directly on each update, with no convexity test and no
			// fixture to rebuild, so letting go of the button just ends the mode.
			line->points[m_selPoint].x = static_cast<float>(level.X);
			line->points[m_selPoint].y = static_cast<float>(level.Y);
		}
		if (!EditorView::ButtonDown(0))
			m_editState = 0;
		break;
	}
	case 3:
		if (EditorView::ButtonPressed(2))
			m_editState = 0;
		break;
	}
}

// -----------------------------------------------------------------------------------------------
// Outlines

std::vector<std::vector<Point> > Physics::ActorPolygonOutlines() const
{
	std::vector<std::vector<Point> > outlines;
	if (!m_pWorld)
		return outlines;
	for (const b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext())
	{
		// The ground body is left out because Draw outlines its polygons from m_groundPolygons, in
		// the colour of their kind.
		if (body == m_pGroundBody)
			continue;
		for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
		{
			// The cast below is valid for polygon shapes only, so other shapes are passed over.
			if (fixture->GetType() != b2Shape::e_polygon)
				continue;
			const b2PolygonShape* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
			std::vector<Point> points;
			for (int i = 0; i < shape->m_count; ++i)
			{
				const b2Vec2 p = body->GetWorldPoint(shape->m_vertices[i]);
				// Shape vertices are relative to the body, so they are first placed in the world.
				// Adding a half and taking the floor rounds to the nearest pixel on both sides of
				// zero: -2.7 becomes -3, where a plain cast would give -2.
				points.push_back(Point(static_cast<int>(std::floor(p.x + 0.5f)), static_cast<int>(std::floor(p.y + 0.5f))));
			}
			outlines.push_back(points);
		}
	}
	return outlines;
}

void Physics::Draw() const
{
	if (!Game::m_Curlevel || !m_pWorld)
		return;
	const Point origin = EditorView::Origin();
	// Actors with polygon bodies (walls, platforms, fans) show where they touch, in white.
	for (const std::vector<Point>& outline : ActorPolygonOutlines())
		for (size_t k = 0; k < outline.size(); ++k)
			EditorView::Line(
				outline[k] - origin, outline[(k + 1) % outline.size()] - origin, irr::video::SColor(255, 255, 255, 255));
	for (int s = 0; s < static_cast<int>(m_groundPolygons.size()); ++s)
	{
		const GroundPolygon& polygon = m_groundPolygons[s];
		if (!polygon.fixture)
			continue;
		irr::video::SColor colour = KindColour(GetShapeCategory(polygon.fixture));
		if (m_editState == 3 && s == m_selPolygon)
			colour = irr::video::SColor(200, 0, 255, 0);
		for (int k = 0; k < polygon.count; ++k)
		{
			// The modulo joins the last vertex to the first. A dragged vertex belongs to two
			// edges, as the start of one and the end of the one before: for vertex 0 of 4 these
			// are k = 0 and k = 3. m_dragPos is already a screen position, so the origin is not
			// subtracted from it.
			Point a = ToPoint(polygon.vertices[k]) - origin;
			Point b = ToPoint(polygon.vertices[(k + 1) % polygon.count]) - origin;
			// While a vertex is dragged, the outline follows the pointer.
			if (m_editState == 2 && s == m_selPolygon && k == m_selVertex)
				a = m_dragPos;
			if (m_editState == 2 && s == m_selPolygon && (k + 1) % polygon.count == m_selVertex)
				b = m_dragPos;
			EditorView::Line(a, b, colour);
		}
	}
	if (m_editState == 1)
	{
		// Blue while the shape could not be closed into a convex polygon, white otherwise.
		const irr::video::SColor colour = m_bNotConvex ? irr::video::SColor(255, 0, 0, 255) : irr::video::SColor(255, 255, 255, 255);
		for (int k = 0; k < m_drawCount; ++k)
			EditorView::Line(m_drawing[k] - origin, m_drawing[(k + 1) % m_drawCount] - origin, colour);
	}
	// The indices come from the last update and the list may have changed since, so they are
	// checked again before use.
	if (m_editState == 0 && m_selPolygon >= 0 && m_selPolygon < static_cast<int>(m_groundPolygons.size()) &&
		m_selVertex >= 0 && m_selVertex < m_groundPolygons[m_selPolygon].count)
		Mark(ToPoint(m_groundPolygons[m_selPolygon].vertices[m_selVertex]) - origin, irr::video::SColor(110, 0, 0, 255));
	if (m_editState == 2)
		Mark(m_dragPos, irr::video::SColor(110, 0, 255, 0));
}

void Physics::DrawLine() const
{
	CLinePhysics* lines = Game::GetCurLinePhysics();
	if (!Game::m_Curlevel || !lines)
		return;
	const Point origin = EditorView::Origin();
	for (int i = 0; i < lines->GetLineInfoPoolSize(); ++i)
	{
		const Line2DInfo* line = lines->GetLine(i);
		// Starting at the second point and joining each to the one before leaves the line open,
		// and a line with a single point draws no segment.
		for (size_t j = 1; line && j < line->points.size(); ++j)
			EditorView::Line(Point(static_cast<int>(line->points[j - 1].x), static_cast<int>(line->points[j - 1].y)) - origin,
				Point(static_cast<int>(line->points[j].x), static_cast<int>(line->points[j].y)) - origin,
				irr::video::SColor(255, 255, 255, 255));
		if (line && i == m_selLine && m_selPoint >= 0 && m_selPoint < static_cast<int>(line->points.size()))
			Mark(Point(static_cast<int>(line->points[m_selPoint].x), static_cast<int>(line->points[m_selPoint].y)) - origin,
				irr::video::SColor(110, 0, 0, 255));
	}
}

// -----------------------------------------------------------------------------------------------
// Properties

bool Physics::GetGroundBoxProperty(short* record) const
{
	if (m_editState != 3 || m_selPolygon < 0 || m_selPolygon >= static_cast<int>(m_groundPolygons.size()))
		return false;
	const GroundPolygon& polygon = m_groundPolygons[m_selPolygon];
	if (!polygon.fixture)
		return false;
	// The caller's record needs room for this many shorts: the file's field count, but at least
	// four.
	const int fields = m_fieldCount > 4 ? m_fieldCount : 4;
	for (int j = 0; j < fields; ++j)
		record[j] = j < static_cast<int>(polygon.fields.size()) ? polygon.fields[j] : 0;
	const ShapeProperties* props = GetShapeProperties(polygon.fixture);
	// These entries overwrite the stored ones with live values. The layout differs from the
	// file's, where the direction mask is entry 0 and entry 2 holds the category bits instead of
	// an index.
	record[1] = props ? props->m_dirMask : 0;
	record[2] = static_cast<short>(GroundKindIndex(GetShapeCategory(polygon.fixture)));
	record[3] = props ? props->m_damage : 0;
	return true;
}

bool Physics::GetLineProperty(short* record) const
{
	CLinePhysics* lines = Game::GetCurLinePhysics();
	if (m_editState != 3 || !lines || m_selLine < 0 || m_selLine >= lines->GetLineInfoPoolSize())
		return false;
	// The other entries of the record are left as the caller had them. A type outside the table
	// gives -1.
	record[2] = static_cast<short>(LineTypeIndex(lines->GetLine(m_selLine)->type));
	return true;
}

void Physics::SetSelectedLineProperty(short index)
{
	CLinePhysics* lines = Game::GetCurLinePhysics();
	if (m_editState != 3 || !lines || m_selLine < 0 || m_selLine >= lines->GetLineInfoPoolSize())
		return;
	lines->GetLine(m_selLine)->type = LineTypeOfIndex(index);
}

void Physics::SetSelectedGroundBoxProperty(short index)
{
	const int bits = GroundKindBits(index);
	// All bits are passed as 0xFFFF because a negative category tells RebuildSelected to keep the
	// present one.
	RebuildSelected(-1, nullptr, bits < 0 ? 0xFFFF : bits, nullptr, nullptr);
}

void Physics::SetSelectedGroundBoxDamage(short damage)
{
	RebuildSelected(-1, nullptr, -1, &damage, nullptr);
}

void Physics::SetSelectedGroundBoxDirection(short set, short bits)
{
	if (m_selPolygon < 0 || m_selPolygon >= static_cast<int>(m_groundPolygons.size()) || !m_groundPolygons[m_selPolygon].fixture)
		return;
	const ShapeProperties* props = GetShapeProperties(m_groundPolygons[m_selPolygon].fixture);
	const short mask = props ? props->m_dirMask : 0;
	// A set of 1 adds the bits, any other value clears them. With a mask of 5, adding 2 gives 7
	// and clearing 4 gives 1.
	const short next = static_cast<short>(set == 1 ? (mask | bits) : (mask & ~bits));
	RebuildSelected(-1, nullptr, -1, nullptr, &next);
}

// -----------------------------------------------------------------------------------------------
// The edited file and its reload

std::vector<unsigned char> Physics::EditorFileBytes() const
{
	CLinePhysics* lines = Game::GetCurLinePhysics();
	const int fields = m_fieldCount > 4 ? m_fieldCount : 4;
	// Polygons without a fixture are not written, so they must not be counted either: the count in
	// the header has to match the records that follow.
	int polygons = 0;
	for (const GroundPolygon& polygon : m_groundPolygons)
		polygons += polygon.fixture ? 1 : 0;
	const int lineCount = lines ? lines->GetLineInfoPoolSize() : 0;
	std::vector<unsigned char> out;
	// Three polygons and two lines with four fields begin with the bytes 05 00 04 00. Each record
	// then holds its fields, its point count and its points, polygons before lines.
	PutShort(out, polygons + lineCount);
	PutShort(out, fields);
	for (const GroundPolygon& polygon : m_groundPolygons)
	{
		if (!polygon.fixture)
			continue;
		const ShapeProperties* props = GetShapeProperties(polygon.fixture);
		for (int j = 0; j < fields; ++j)
		{
			// Entries 0, 2 and 3 come from the fixture and its record, while entries from 4 on
			// pass through as they were stored.
			int value = j < static_cast<int>(polygon.fields.size()) ? polygon.fields[j] : 0;
			if (j == 0)
				value = props ? props->m_dirMask : 0;
			else if (j == 1 && value == 0)
				value = 1; // a polygon's own non-zero value stays; zero would read back as a line
			else if (j == 2)
				value = GetShapeCategory(polygon.fixture);
			else if (j == 3)
				value = props ? props->m_damage : 0;
			PutShort(out, value);
		}
		PutShort(out, polygon.count);
		for (int v = 0; v < polygon.count; ++v)
		{
			// The reader takes points as unsigned 16-bit values: keep them in that range.
			PutShort(out, std::min(65535, std::max(0, static_cast<int>(polygon.vertices[v].x))));
			PutShort(out, std::min(65535, std::max(0, static_cast<int>(polygon.vertices[v].y))));
		}
	}
	for (int i = 0; i < lineCount; ++i)
	{
		const Line2DInfo* line = lines->GetLine(i);
		// Entry 2 carries the line type. The zero in entry 1 is what makes the reader take the
		// record as a line.
		for (int j = 0; j < fields; ++j)
			PutShort(out, j == 2 ? line->type : 0);
		PutShort(out, static_cast<int>(line->points.size()));
		for (const Point2DInfo& p : line->points)
		{
			// The same limits as for polygon points. Without them PutShort would wrap: 70000 would
			// be stored as 4464 and -5 as 65531, instead of 65535 and 0.
			PutShort(out, std::min(65535, std::max(0, static_cast<int>(p.x))));
			PutShort(out, std::min(65535, std::max(0, static_cast<int>(p.y))));
		}
	}
	return out;
}

bool Physics::SaveEditorData(const char*, const char* folder, std::string* failure)
{
	// The folder is joined as it stands, so it must end with its own separator.
	const std::string target = std::string(folder ? folder : "") + m_fileName + "_saved.bin";
	// The ground is written only while nothing of it is half done; a refusal is said like a
	// failed write.
	const char* busy = nullptr;
	if (!m_pWorld)
		busy = kNoGround;
	else if (m_editState == 1)
		busy = "a shape is being drawn: finish it first";
	else if (m_editState == 2)
		busy = "a point is being dragged: let it go first";
	else if (m_editState != 0)
		busy = "a shape is picked: let it go with the right button first";
	std::string report;
	if (busy)
		report = savefile::ReportWriteFailure(target.c_str(), busy);
	else
	{
		std::vector<unsigned char> bytes = EditorFileBytes(); // never empty: the counts come first
		std::string why;
		if (Game::WriteDocumentFile(target.c_str(), bytes.data(), static_cast<unsigned long>(bytes.size()), &why))
			return true;
		report = savefile::WriteFailureReport(target.c_str(), why); // the writer said it
	}
	// Filled on failure only; after a successful save the caller's string is unchanged.
	if (failure)
		*failure = report;
	return false;
}

bool Physics::CreateGroundFromData(const void* data, unsigned long size)
{
	if (!m_pWorld)
		return false;
	// The old ground goes before the new data is parsed, so refused data leaves the level without
	// ground polygons instead of with the old ones.
	DeleteMyWorld();
	PhysicsFileData parsed;
	std::string why;
	if (!ParsePhysicsFile(data, size, parsed, &why))
	{
		debug_printf("Physics file refused: %s\n", why.c_str());
		return false;
	}
	m_editState = 0;
	// The old indices belong to the deleted ground and lines and must not select something in the
	// new ones.
	m_selPolygon = m_selVertex = m_selLine = m_selPoint = -1;
	return BuildGround(parsed);
}

bool Physics::CreateGround(const char* path)
{
	std::vector<unsigned char> bytes;
	std::string base;
	// A file that cannot be read returns from here before anything is deleted, so this call leaves
	// the present ground alone.
	if (!ReadPhysicsFile(path, bytes, base))
	{
		debug_printf("Physics file %s cannot be read\n", path ? path : "(none)");
		return false;
	}
	if (!CreateGroundFromData(bytes.data(), static_cast<unsigned long>(bytes.size())))
		return false;
	// The name changes only after the ground was built, so after a failed load SaveEditorData
	// still uses the earlier name.
	m_fileName = base;
	return true;
}
