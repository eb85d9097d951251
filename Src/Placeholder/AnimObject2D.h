// Stands in for the sprite animation object until the 2D presentation exists.
#pragma once

#include <deque>
#include <string>

//! An animation object over a shared sprite. There are no sprites to load or draw yet: it
//! remembers the sprite file it was bound to and the latest frames it was asked to paint.
class AnimObject2D
{
public:
	//! One PaintFrame call.
	struct PaintedFrame
	{
		int frame;
		float x;
		float y;
		int flags;
	};

	//! The number of latest PaintFrame calls kept.
	static constexpr std::size_t PAINT_LOG_SIZE = 64;

	AnimObject2D() {}
	virtual ~AnimObject2D() {}

	//! Binds the object to the sprite of file.
	void Load(const char* file, bool) { m_spriteFile = file ? file : ""; }

	//! Paints frame of the sprite offset by (x, y); nothing while no sprite is bound.
	void PaintFrame(int frame, float x, float y, int flags)
	{
		if (m_spriteFile.empty())
			return;
		if (m_painted.size() == PAINT_LOG_SIZE)
			m_painted.pop_front();
		m_painted.push_back({frame, x, y, flags});
	}

	std::string m_spriteFile;
	std::deque<PaintedFrame> m_painted;
};
