#pragma once

// Two still props of the thorn world, each one sensor shape that the hero's contact handling
// reads: the lucency wall (a box that stops the hero's walk) and the slide platform (a pentagon
// he slides on). Both wait on the maggot's fight: its end takes every wall out of play and puts
// the hidden slide platforms in.

#include "CActor.h"

class CLucencyWall : public CActor
{
public:
	enum
	{
		CLASS_ID_LUCENCY_WALL = 101,
		CATEGORY = 0x800
	};

	CLucencyWall();

	//! The record, and the box's width and height from it.
	bool Init(const short* record) override;
	bool Init() override;
	using CActor::Update;
	bool Release() override { return true; }
	//! A wall without a positive size has no shape: the physics library refuses empty polygons.
	bool HasCollision() override { return m_fWidth > 0.0f && m_fHeight > 0.0f; }
	//! The box of the record's size around the position.
	void InitActorColBox() override;
	void RefreshLua() override {}

	float m_fWidth;
	float m_fHeight;
};

class CSlidePlatform : public CActor
{
public:
	enum
	{
		CLASS_ID_SLIDE_PLATFORM = 102,
		CATEGORY = 0x20
	};

	CSlidePlatform();

	//! The record; one whose "activate" slot is 0 starts hidden and out of play.
	bool Init(const short* record) override;
	bool Init() override;
	using CActor::Update;
	bool Release() override { return true; }
	//! Keeps hit points, flags, and the disabled, update and visible flags: a platform once shown
	//! stays available.
	void Reset() override;
	//! Only with a pentagon of some area (a frame box big enough for it).
	bool HasCollision() override { return m_bHasShape; }
	//! The pentagon from the collision box of the frame shown now.
	void InitActorColBox() override;
	void RefreshLua() override {}
	//! Shows a hidden platform and lets it into play (the end of the maggot fight).
	void Reveal();

	//! The pentagon's five corners for a frame box.
	static void Pentagon(const irr::core::rect<irr::s32>& box, irr::core::vector2d<float>* corners);

	bool m_bHasShape;
};
