#pragma once

// The space race's head-up display: a progress ruler with markers for the heroes and the rival,
// the bubbles collected and the shields in stock. The counts of every player live in player 0's
// display, indexed by the player.

#include "AnimObject2D.h"
#include "Font.h"

class CSpaceHUDObject : public AnimObject2D
{
public:
	enum
	{
		PLAYERS = 2,
		MAX_SHOWN = 99,
		ANIM_BUBBLE = 25,
		ANIM_SHIELD = 12
	};

	CSpaceHUDObject();
	~CSpaceHUDObject() override;

	//! Makes the two icons; false when their sprite cannot be loaded.
	bool Init();
	void Release();
	using AnimObject2D::Update;
	void Update(float dt) override;
	void Draw() override;

	void PaintProgressor();
	void PaintBonus();
	void PaintShield();
	void PaintNumber(int x, int y, int value, Font::FontAlign align);
	//! Where the displays go on the landscape screen, in interface units: the left of the first
	//! player's bubble display, the right end of its widest count, the left of the shield display
	//! (its icon's right end) and the middle of the turned ruler in a one-player race, between
	//! the two counts and clear of the music player's button. Measuring changes nothing: the
	//! HUD's drawing scale and the number font's scale stay as they were.
	int BubbleLeft(int players);
	int BubbleCountRight(int players);
	int ShieldLeft(int players, int shieldWidth);
	int RulerCentre();
	void PaintString(int x, int y);
	//! From the left of a bubble display to the right end of its widest count.
	int BubbleCountWidth(int players);
	//! A frame's width as GetFrameWidth gives it at the given scale, the HUD's own scale untouched.
	int FrameWidthAt(int frame, float scale) const;
	void ComboBreak(int) {}

	//! Counts change only here; a player index outside 0..1 is ignored.
	void AddBubble(int player);
	void AddShield(int player);
	//! Spends one shield; false when the player has none.
	bool SpendShield(int player);
	//! A count as shown: never above 99 (the stored count is kept).
	static int Shown(int count) { return count > MAX_SHOWN ? MAX_SHOWN : count; }
	//! The ruler offset of a depth: 0 at the start, `length` at (and past) the finish.
	static float RulerMark(float depth, float length);

	int m_anBubbles[PLAYERS];
	int m_anShields[PLAYERS];
	float m_afHeroMark[PLAYERS];
	float m_fRivalMark;
	AnimObject2D* m_pBubbleIcon; //!< owned
	AnimObject2D* m_pShieldIcon; //!< owned
};
