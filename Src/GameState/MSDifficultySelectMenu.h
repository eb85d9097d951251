// The difficulty page before a new game, and the start of a new game.
#pragma once

#include "CMenuStateMachine.h"
#include <memory>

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
	std::unique_ptr<BackButton> m_pBackButton;
};

//! Starts a new game at the first level ("scrapTown") for one player, with fresh level data,
//! checkpoints, continues and achievement counters.
void new_game();

//! What every start of play resets before the level state comes: one player, the level to
//! play from its beginning (no checkpoint, no start position) and one continue.
void prepare_level_start(int level);
