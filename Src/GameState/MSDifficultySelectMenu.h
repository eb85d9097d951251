// The difficulty page before a new game, and the start of a new game.
#pragma once

#include "CMenuStateMachine.h"

class BackButton;

//! Four rows, easy to original: the choice is stored in the saved game and the first level
//! starts. The back button returns to the main page.
class MSDifficultySelectMenu : public CMenuState
{
public:
	enum
	{
		ITEM_MAX = 4
	};

	MSDifficultySelectMenu();
	~MSDifficultySelectMenu() override;
	const char* GetClassName() override { return m_szClassName; }
	void Enter(bool resumed) override;
	void Exit() override;
	void Update() override;
	//! Stores difficulty id and starts a new game.
	void DoAction(int id, int flags) override;
	void Draw(const CMenuStateMachine* machine) const override;

	static const char* m_szClassName;
	BackButton* m_pBackButton;
};

//! Starts a new game at the first level ("scrapTown") for one player, with fresh level data,
//! checkpoints, continues and achievement counters.
void new_game();

//! Resumes the saved game at the first level of its current main level, without touching the
//! saved data (the main page's first row, until the level select takes that role).
void continue_saved_game();
