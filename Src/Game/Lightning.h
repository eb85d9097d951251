#pragma once

// The thorn world's sky flashes: bursts of one to three bolts at random screen positions, faded
// in and out in shades of blue. Between bursts the sky stays dark for one to three seconds; a
// burst is one flash after that pause followed by ten flashes without pause.

#include <irrlicht/irrTypes.h>

class AnimObject2D;

//! Timing of the current flash, ms (one set for the whole program).
extern int FLASH_TIME_INTERVAL; //!< a shown bolt waits this long, dark, before it fades in
extern int FLASH_TIME_TOTAL;    //!< fade-in, full brightness and fade-out together
extern int FLASH_TIME_FADE_IN;
extern int FLASH_TIME_FADE_OUT;

class Lightning
{
public:
	static constexpr int BOLT_COUNT = 6; //!< three pairs: pair s holds bolts 2s and 2s + 1
	static const char* const SPRITE_FILE;
	static const irr::u32 PALETTE[3];
	//! The colours after the thorn arena's maggot has died.
	static const irr::u32 ALTERNATE_PALETTE[3];

	Lightning();
	~Lightning();
	Lightning(const Lightning&) = delete;
	Lightning& operator=(const Lightning&) = delete;

	//! Loads the six bolts (bolt i shows animation i, never advanced); false when the sprite does
	//! not load.
	bool Init();
	//! Starts a new flash when every bolt is dark, then fades the shown bolts. dt in ms.
	void Update(float dt);
	//! Every bolt with its colour (only shown ones paint).
	void Draw();
	//! A new flash: one to three bolts, with one of three pairing modes.
	void Play();
	void Release();

	AnimObject2D* m_anims[BOLT_COUNT];
	int m_colorIndex[BOLT_COUNT];
	irr::u32 m_colors[BOLT_COUNT];
	unsigned m_fadeTimer[BOLT_COUNT];
	unsigned m_waitTimer[BOLT_COUNT];
	int m_delay[BOLT_COUNT];
	int m_burstCount;
	bool m_bAlternateColours = false; //!< paint from ALTERNATE_PALETTE

private:
	bool AnyVisible() const;
	float Brightness(int i, float dt);
};
