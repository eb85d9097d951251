#pragma once

//! Registers the maker of every game state with the state manager (GSManager::RegisterState):
//! the logo, legal notice and splash screens, the main menu, the in-game menu, the level, the
//! continue and summary screens, the catalogue and the online community; and hands the
//! application the level editor (SetEditorHooks). The shell runs it at start-up, before the
//! application starts; running it again changes nothing.
void RegisterGameStates();
