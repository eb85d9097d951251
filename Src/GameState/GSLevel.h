// Game state 6, the running level: its loading one step a frame behind the loading screen, its
// frame of update and drawing, and the queries the actors, triggers and the camera ask of it.
// The concerns live in their own sources: actors (GSLevelActors.cpp), backdrops
// (GSLevelBackdrops.cpp), triggers (GSLevelTriggers.cpp), tutorial pictures, boss hints and the
// text effect (GSLevelHints.cpp), loading (GSLevelLoading.cpp) and the state itself (GSLevel.cpp).
#pragma once

#include "ASpriteManager.h"
#include "BonusManager.h"
#include "GameState.h"
#include "RunningLevel.h"

#include <irrlicht/irrArray.h>
#include <irrlicht/irrString.h>
#include <irrlicht/position2d.h>
#include <irrlicht/rect.h>

#include <bitset>
#include <functional>
#include <string>
#include <memory>
#include <vector>

class AnimObject2D;
class BonusManager;
class BCLevelSceneNode;
class BCTextSceneNode;
class BackGroundEffectManager;
class CActor;
class CSubmarine;
class CEffectManager;
class CForegroundAnimManager;
class CTrigger;
class CWormBase;
class Lightning;
class UInterface;
class mzBossHintDialog;
class CLinePhysics;
class IPhonePad;

namespace irr
{
namespace io
{
class IXMLWriter;
}
} // namespace irr

//! Game state 6. Construct -> Enter() -> loading frames (steps 0 to 12) -> loaded (-2: the
//! tutorial picture, if any) -> running (-1) -> paused under the in-game menu (Resume() when it
//! goes) -> the level's end -> Exit() -> destructor. A failed loading step stops the level with the
//! resource error: it neither updates nor draws any more and the game goes back to the main menu.
class CSpaceHUDObject;
class GSLevel : public GameState, public RunningLevel
{
public:
	//! The camera (reading the level), Game::EnterNextLevel() when a next level was chosen, step 0,
	//! the camera's target offset from the level table, the managers that live with the level.
	GSLevel();
	//! Exit() unless the manager ran it already, then the level is no longer the current one.
	~GSLevel() override;

	//! Registers the level, makes the line physics, the pad and the HUDs, prepares the loading
	//! screen (a failure: resource error), lets go of every held key.
	void Enter() override;
	//! Releases everything the level made, once after each Enter(): a level the manager left from
	//! inside its own update is deleted only after the next screen's Enter(), whose fonts, sounds,
	//! sprites and textures a second release would take away.
	void Exit() override;
	//! One frame: a loading step, the tutorial picture, the boss hint, the level end, pause, then
	//! actors, triggers, depth sort, physics, lines, camera, backdrops and the text effect.
	void Update() override;
	//! The loading screen, the tutorial picture, or the level: backdrops, foreground layer 1, the
	//! level background with the actors between its layer groups, foreground layers 0 and -1,
	//! HUDs, the pad, the death screen and the hint.
	void Draw() const override;
	//! Back from the in-game menu: the hint dialog is set up again.
	void Resume() override;

	// Loading (GSLevelLoading.cpp).

	//! Runs the loading step m_loadingStep and advances the counter (step 11 repeats until the
	//! loading screen is over); false when the step failed (m_failedStep and the failure text
	//! then say which and why).
	bool UpdateLoading();
	//! Step 2: the bonus store and the bonus file (an empty name: no bonuses).
	bool LoadBonusManager();
	//! Step 5's check of the heroes: a platform or falling level needs the platform hero as main
	//! player of every HUD; false (the step failed and reported) otherwise.
	bool CheckMainPlayers();
	//! Step 3: the physics world from the level's physics file.
	bool LoadPhyEnv();
	//! Step 7: the camera's place and mode by level type (also after a level reset).
	void RePositionCamera();
	//! The loading screen at m_loadingStep / 11.
	void DrawLoading() const;
	//! Deletes the HUDs.
	void ReleaseHuds();
	//! The level stopped before its steps: m_bResourceError, the failure reported (the file and
	//! what is wrong with it), the main menu follows on the next frame.
	void FailLoading(const char* file, const char* problem);
	//! The running level (Game::m_Curlevel) as the game states see it; null outside a level.
	//! Only a GSLevel registers itself as the running level.
	static GSLevel* Current();

	//! What stopped the last level that failed to load ("loading step N (what): file: problem");
	//! empty when none did since the last ForgetLastLoadFailure().
	static const char* GetLastLoadFailure();
	static void ForgetLastLoadFailure();
	//! The duel level whose next load starts in a later round, and that round (-1 and 0: none).
	static int s_duelRestartLevel;
	static int s_duelRestartRound;

	//! True once the stepwise loading is over.
	bool HasLoadingFinished() const override { return m_loadingStep < 0; }
	//! Draws what lies between the level background's layer groups: the actors (once a frame:
	//! at layer 4, or at the first forced call of layer 3 or below), the effects and bonuses;
	//! then the batch is put on screen. Each call is kept as (layer, force) in m_renderLayerCalls
	//! for the frame.
	void RenderLayer(int layer, bool force) const override;
	//! The level camera's centre.
	irr::core::vector2df GetViewCentre() const override { return irr::core::vector2df(m_camera.m_x, m_camera.m_y); }
	//! A hit-point sparkle reached main player `player` at (x, y): he gets an atom there.
	void GiveBonusAtom(CActor* player, int x, int y) override;
	//! A submarine a hero rides (shown) or left (not shown): the first HUD shows or stops
	//! showing its remaining air.
	void ShowSubmarineTicker(CSubmarine* vehicle, bool shown) override;
	//! Adds a bonus of the bonus file's kind (the editor's additions).
	void AddItemToBonusManager(const stBonus& bonus);
	//! Writes the file bonuses as the bonus file's base name + "_saved.xml", in `folder` when one
	//! is given (else the application folder). The file is written beside its target and then put
	//! in its place, so a failed save keeps the old file; false then, the failure said and put
	//! into *failure when given.
	bool SaveBonusManager(const char* folder, std::string* failure = nullptr);

	// ------------------------------------------------------------------------------------------
	// Death, rebirth, checkpoints and the level's end (GSLevelLife.cpp).

	//! Ends the level toward level nextLevelId. endValue -1 ends it now; another value first
	//! sends the heroes flying out with it. A level won (`won`: saved as passed, then the
	//! summary) or lost may first win an achievement: its trophy screen then calls EndLevel
	//! again when it is dismissed.
	void EndLevel(int nextLevelId, int endValue, bool won, EndOutcome outcome = END_AS_FLAGGED) override;
	//! Every hero is down: the death sequence starts (keepProgress: some hero still has lives).
	void ResetLevel(bool keepProgress) override;
	//! After the death screen: the level starts again, the heroes at their checkpoints with a
	//! life less (or afresh without kept progress).
	void ResetLevel();
	//! Brings main player i back at its rebirth point with a life less (nothing while he is
	//! active or has no life).
	void PlayerRebirth(int i);
	//! A bungee round starts again.
	void ResetRound();
	//! A bungee round is won: the next round's title shows for 1.5 s.
	void EndRound() override;
	//! Whether the level that ends leaves its main level (toward no level, a level of another
	//! main level, or a level that cannot be chosen in the menus: not then).
	bool IsMainLevelEnd() const;
	//! Rebirth points, rebirth timers, the death of every hero (frame step 8). True when the
	//! frame ends here.
	bool UpdateDeathAndRebirth(float dt);
	//! The death sequence, the round reset and the round's end (frame step 10). True when the
	//! frame ends here.
	bool UpdateDeathSequence(float dt);
	//! The fly-away message to the heroes still in the level (frame step 7).
	void UpdateFlyAway();
	//! The level-end sequence (frame step 7, every frame once ended): saves, the trophy screen
	//! or the next game state, after which the level is gone.
	void UpdateLevelEnd();
	//! The trophy screen's frame while Game::m_bShowTrophyGot.
	void UpdateTrophyShow();
	//! The trophy screen over the level.
	void DrawTrophyGot() const;
	//! The next round's title while a bungee round ends.
	void DrawRoundTitle() const;
	//! The banner announcing round + 1 of the bungee duel (round 1 or 2 just ended); null for
	//! other rounds or without the duel in the level table.
	static const wchar_t* RoundTitle(int round);
	//! The level that plays round `round` (0 to 2) of the bungee duel on its own: "bungee_01" for
	//! the first, and the next two when the table lists them right after it as "bungee_02" and
	//! "bungee_03"; -1 for a round without such a level (the rounds played in one level).
	static int RoundLevel(int round);
	//! Where a restart of the running bungee duel leads: the current round's own level, or, when
	//! the rounds are played in one level, this level again, whose next load starts in the
	//! current round.
	int DuelRestartTarget() const;
	//! Sets the shake flag the camera's shake is started from.
	void ShakeScreen(bool shake) override { m_bShakeScreen = shake; }
	//! Clears the active and sorted lists and deactivates every actor.
	void InactivateAll();
	//! The active main players.
	int GetMainPlayerAliveCount() const override;
	//! Every main player loses his last life at once, as after a fatal hit on the last one: the
	//! death sequence leads to the continue screen (scripted runs use it).
	void TakeAllLives();
	//! Among the active main players the one nearest the actor (x when bit 0 of `orientation` is
	//! set, y when bit 1 is), the first of equals; main player 0 when none is active; null without
	//! main players.
	CWormBase* GetNearestMainPlayer(CActor* actor, int orientation) const override;
	//! The level table's extra air speed of the hero.
	float GetWormJumpSpeedModifier() const;
	//! The level settings' share of hurt-ground damage taken away, percent.
	int GetHurtBoxDamagePercent() const;

	//! A hash of the level's state as play sees it: every actor's class, position, activity, hit
	//! points, state and animation frame, in list order, and the camera's centre. Two runs that
	//! played alike give the same hash.
	unsigned GetStateHash() const;
	//! The same, for a person to read: "camera x=.. y=..", then a line per actor in list order,
	//! "actor INDEX CLASS id=.. x=.. y=.. active=.. hp=.. state=STATE anim=.. frame=.." (classes
	//! and states by their names, "-" for no state; positions to two decimals), each line ended.
	std::string DescribeState() const;

	// ICameraLevel
	SCameraPlayer GetMainPlayerInfo(int i) const override;

	// ------------------------------------------------------------------------------------------
	// Actors (GSLevelActors.cpp): the actor list, the main players, the factory and the actors
	// file, activation.

	int GetMainPlayerCount() const override { return static_cast<int>(m_mainPlayers.size()); }
	bool IsMainPlayer(const CActor* actor) const override;
	//! Takes a hero body out of the main players (with its rebirth timer); the body's destructor
	//! calls it, so a hero deleted by any path leaves no entry behind.
	void ForgetMainPlayer(const CActor* actor) override;
	//! True for i out of range; else the player is inactive and has no life left.
	bool IsMainPlayerGameOver(int i) const override;
	int GetMainPlayerGameOverCount() const override;

	//! Reads an actors file (null: the level's, Game::m_curLevelLayerFile) and creates its actors.
	//! The XML form is read when the base name contains ".xml", else the binary form. False for
	//! an empty name, a file that cannot be read, a malformed file or a record the factory refuses.
	bool LoadLayers(const char* file);
	//! Writes the XML form of the level's actors as baseName + "_saved.xml" in the current folder
	//! (null: the actors file's base name without extension). The file is written beside its
	//! target and then put in its place, so a failed save keeps the old file; false then, the
	//! failure said and put into *failure when given.
	bool SaveActors(const char* baseName, std::string* failure = nullptr);
	//! The factory: creates the actor of one record by its class id. Ids without a class, and
	//! classes not in the game yet, create nothing and succeed. False when the actor refuses its
	//! record or resources (it is deleted).
	bool LoadActor(const short* record) override;
	//! The factory's work for an actor already constructed for the record: Init and LoadRes (the
	//! actor is deleted and false answered when either fails), the enemy count, the main players
	//! and the place in the actor list by depth, children first.
	bool AddCreatedActor(CActor* actor, const short* record);
	//! The sprite index of a class (MapClassSprite), no range check beyond the table.
	static int GetSpriteID(int classId);
	//! The EX_FLAGS filter: more players than the low nibble, and the game's difficulty allowed.
	bool CheckFlagCanActivateActor(unsigned short flags, bool loading) const;
	//! Bits 4 to 7 allow easy, normal, hard, original (none set: all).
	static bool CheckFlagDifficult(unsigned short flags, int difficulty);
	//! Nothing for null or an active actor; otherwise, when its EX_FLAGS allow it: InitActorColBox,
	//! Activate, and its body in the physics world when it has collision.
	void ActivateActor(CActor* actor, bool loading) override;
	//! When active: InActivate, and its body leaves the physics world.
	void InActivateActor(CActor* actor) override;
	//! Deactivates and forgets the main players, deletes every actor.
	void ReleaseAllActors();
	//! The actor at m_spaceObjectManagerIndex; null when out of range.
	CActor* GetSpaceObjectManager() const override;
	//! Player i's space-race display; null outside a space race or without that player's HUD.
	CSpaceHUDObject* GetSpaceHUDObject(int i) const override;

	// ------------------------------------------------------------------------------------------
	// Backdrops (GSLevelBackdrops.cpp): far background, its animation, the flying cow, the level
	// background node, foregrounds, the lightning sky and the space and thorn backdrop nodes.

	//! Builds the backdrops of the current level (loading step 10). False when a sprite, the
	//! level background file, a foreground or the lightning does not load; what was made stays
	//! with the level until ReleaseBackdrops.
	bool LoadBackground();
	//! Moves and animates the backdrops, foregrounds, lightning and cow (once a frame, after the
	//! camera).
	void UpdateBackGround();
	//! In the space race: each player's star field scrolls by his space hero's forward speed
	//! (once a frame, after the backdrops' update).
	void ScrollSpaceBackdrops();
	//! Everything behind the level background node, inside a world pass at (0, 0).
	void DrawBackGround() const;
	//! The space race's star fields: painted into their nodes on the first call, then node i
	//! drawn in player i's view (DrawSpaceBackGround).
	void PaintSpaceBackdrops() const;
	//! Backdrop node i at the focal distance of Graphics; a missing node draws nothing.
	void DrawSpaceBackGround(int i) const;
	void DrawThornBackGround(int i) const;
	//! Foreground layer `layer` of the foreground manager.
	void DrawForeground(int layer) const;
	//! The level area in level pixels (left, top, right, bottom). Without a level background
	//! node (the space race) the area is unbounded.
	irr::core::rect<float> GetLevelArea() const override;
	//! Layer groups of the level background node; 0 without one.
	int GetForgroundLayerNum() const;
	bool GetForgroundLayerViewStatus(int group) const;
	void SetForgroundLayerViewStatus(int group, bool visible);
	//! Restarts foregrounds: with all, every entry plays its "initAnimNum"; otherwise only the
	//! entries that start none at load play one.
	void PlayForeground(bool all) override;
	//! Sends the flying cow across the screen (the flying-cow trigger).
	void ShowFlyingCow() { m_bFlyingCowShown = true; }
	//! Removes and drops the backdrop nodes, deletes the sprite objects, the lightning and the
	//! level background node. Safe to run twice.
	void ReleaseBackdrops();

	// Backdrop members, all owned by the level.
	std::unique_ptr<AnimObject2D> m_pFarBackground;     // null when the level has no far background
	std::unique_ptr<AnimObject2D> m_pFarBackgroundAnim; // null when it has no animation over it
	std::unique_ptr<AnimObject2D> m_pFlyingCow;
	float m_farBackgroundPhase;         // ms, background type 2's sway, 0 to 3000
	irr::core::array<BCTextSceneNode*> m_backdropNodes; // space (one per player) or thorn (one)
	ASpritePtr m_pBackdropSprite;       // painted into the backdrop nodes
	BCLevelSceneNode* m_pLevelNode;     // null in the space race
	std::unique_ptr<BackGroundEffectManager> m_pBackGroundEffectManager; // made with the level for its camera
	std::unique_ptr<CForegroundAnimManager> m_pForegroundManager;


	//! i in range and that main player active.
	bool IsMainPlayerAlive(int i) const override;
	//! The n-th active main player in list order; main player 0 when fewer are active; null
	//! without main players.
	CWormBase* GetMainPlayerAlive(int n) const override;
	//! Rebuilds m_activeActors with the active actors in list order.
	const irr::core::array<CActor*>& GetActiveActorList() override;

	// ------------------------------------------------------------------------------------------
	// Triggers (GSLevelTriggers.cpp): the trigger list, its file and its frame.

	//! Deletes the current triggers and reads the trigger file (null: the level's,
	//! Game::m_curLevelTriggersFile). False, with no triggers, for a file that cannot be opened
	//! or whose data the level cannot use (an unknown type, an id or number out of range, a
	//! transfer to an unknown level); the level treats it as a resource error.
	bool LoadTriggers(const char* file);
	//! Writes the triggers to `name` (null: the level's trigger file) below the application
	//! folder. Triggers without an id (0) get the next ids in list order first, and actors linked
	//! to such a trigger follow it to its new id. The file is written beside its target and then
	//! put in its place, so a failed save keeps the old file; false then, the failure said and put
	//! into *failure when given.
	bool SaveTriggers(const char* name, std::string* failure = nullptr);
	//! Gives the triggers without an id (0) the next ids in list order; an actor linked to such a
	//! trigger follows it to its new id. False when the ids run out (the rest keep 0). Both the
	//! trigger and the actors writers run it first, so the two files name a link alike whichever
	//! is written first.
	bool NumberNewTriggers();
	//! One frame: every trigger whose filter allows it, in list order, runs Update().
	void UpdateTriggers();
	//! The player-count and difficulty filter of the actors, on the trigger's system flag.
	bool CheckCanUpdateTrigger(CTrigger* trigger) const;
	//! A round restart: Reset() on every trigger that resets with the round.
	void ResetTriggersWithRound();
	//! The editor's additions: the trigger takes the next id and joins the list (the level owns it).
	void AddTrigger(CTrigger* trigger);
	//! Takes the trigger out of the list (the caller owns it then).
	void RemoveTrigger(CTrigger* trigger);
	//! Deletes every trigger.
	void ReleaseAllTriggers();
	//! Links every actor to the triggers its record names: the first trigger with each id gets
	//! its link pin at the actor's starting place and is bound to it; ids without a trigger are
	//! dropped from the actor.
	void ActorTriggerBanded();

	// ------------------------------------------------------------------------------------------
	// Editing hooks (GSLevelEditing.cpp): what the in-game level editor asks of the level.

	//! Edit mode's frame in place of the actors' and triggers' updates: picking and dragging
	//! actors (state 0, 1) or their starting places (2, 3); key 0x800 over a starting place
	//! deletes that actor.
	void UpdateEditPicking();
	//! The starting-place overlays of edit mode (the editor draws them over the level).
	void DrawEditOverlays() const;
	//! The trigger-link tool, once a frame while the editor's trigger tool is chosen.
	void Debug_TrigerActorBand();
	//! The first trigger holding the pointer's level point; null when none.
	CTrigger* PickTheTrigger() const;
	//! Every trigger in editor style, with its link pin.
	void DebugDraw() const;
	//! Deletes actor `index` (nothing out of range, and main players are never deleted here:
	//! their list would keep the pointer).
	void ReleaseActor(int index);
	void debug_SetClassKillScore(int classId, int score);
	//! Every actor released, then the actors file read; the load's own answer.
	bool debug_LoadLayers(const char* file);
	//! The edited physics ("<physics>_saved.bin"), actors ("<actors>_saved.xml") and triggers
	//! ("<triggers>_saved.xml") written into the documents folder through the safe replacement;
	//! false when the write failed or was refused (the old file then stays, the physics file also
	//! while no ground is loaded). Every failure is said, each time (the editor's saves are asked
	//! for by hand), and put into *failure when given.
	bool SaveEditedPhysics(std::string* failure = nullptr);
	bool SaveEditedActors(std::string* failure = nullptr);
	bool SaveEditedTriggers(std::string* failure = nullptr);
	//! Those three and the bonus file of a level that has one (SaveBonusManager into the same
	//! documents folder); false when one failed, each failure said and added to *failures.
	bool debug_SaveCurrLevel(std::vector<std::string>* failures = nullptr);
	//! Another level's physics, triggers and actors in the running level (the background,
	//! bonuses, sounds and HUDs stay); false when a file did not load.
	bool debug_LoadLevel(int levelId);
	//! A new level background node from the file; the old one stays when the file does not load.
	bool LoadLevelBackground_editor(const char* file);

	bool m_bEditMode;
	int m_pickState;
	int m_pickedActor;
	int m_pickedStartActor;
	int m_bandState;
	int m_bandTrigger;
	int m_bandTargetActor;

	// ------------------------------------------------------------------------------------------
	// Tutorial pictures, boss hints and the text effect (GSLevelHints.cpp).

	//! The level's update before play starts: the tutorial picture is chosen, shown and
	//! dismissed. True when the frame ends here; false once the tutorial is done and the level
	//! may start (while m_loadingStep is still -2 the caller starts it), or while loading.
	bool UpdateTutorial();
	//! Draws the tutorial picture and its blinking prompt when it is shown, and nothing on the
	//! frame after a tap. True when the level draws nothing else this frame.
	bool DrawTutorial() const;
	//! Loading is over: the tutorial starts afresh (flags cleared, no picture, no skipped frame).
	void ResetTutorial();
	//! The picture a level shows before it starts; null when none.
	static const char* GetTutorialPicture(const wchar_t* levelName, int levelType);

	//! Makes the hint dialog of loading step 7 (alignment 2, empty title and text).
	bool CreateHintDialog();
	//! Prepares the hint for the boss with that class id and actor id (the boss trigger's call).
	void StartHintDialog(int classId, int id) override;
	//! The dialog and its boss exist, a hint was prepared, and the boss is neither disabled nor dead.
	bool IsHintDialogReady() const;
	void EndHintDialog();
	//! The hint's frame: automatic opening, taps, closing on death. True when the hint is shown
	//! and nothing else of the level moves this frame.
	bool UpdateHint();
	//! Draws the dialog while the hint is shown.
	void DrawHint() const;

	//! Loads the big-font sprite of the text effect, hidden (part of loading step 9).
	bool LoadTextEffect();
	//! Shows and plays text animation id + the language id once; a running text restarts.
	void SetTextEffect(int id) override;
	bool HasTextEffectEnded() const override;
	//! Hides the text once its animation ended; while visible, centres and advances it.
	void UpdateTextEffect(float dt);
	//! Draws the text while it plays (inside the HUD's interface pass).
	void DrawTextEffect() const;
	//! The level's exit: hides and deletes the hint dialog, deletes the text effect.
	void ReleaseHintsAndTexts();
	//! The credits (UInterface::m_showCredits, UInterface::ms_credits).
	void StartCredits() override;
	bool HaveCreditsFinished() const override;

	int m_loadState;          // 0 while loading, 2 once loading is over (finished or failed)
	int m_loadingStep;        // next loading step; below 0 once loaded (-2: waiting to start)
	int m_failedStep;         // the loading step that failed; -1 none
	bool m_bResourceError;    // a loading step failed: the level neither updates nor draws
	bool m_bMusicStarted;
	bool m_bDepthSort;        // active actors drawn sorted by depth (the space race)
	bool m_bShakeScreen;
	int m_endValue;           // -1: no fly-away message due
	bool m_bTutorialDone;     // dismissed, none for this level, or difficulty 3
	irr::core::stringc m_tutorialPicture;
	// The boss hints are the level's only dialog. The level makes no general message box of its
	// own on Enter: nothing in the level ever sets its text, draws it or reads its answer (a failed
	// save shows its message in the save-error task's own box), so such a box would only be
	// held, marked shown and never seen, for the level's life.
	std::unique_ptr<mzBossHintDialog> m_pHintDialog;
	bool m_bHintReady;
	bool m_bHintShown;
	std::unique_ptr<AnimObject2D> m_pTextEffect;
	bool m_bPlayerDying;      // the death sequence runs
	int m_maxTriggerId;                     // the highest trigger id so far
	irr::core::array<CActor*> m_activeActors;
	irr::core::array<CActor*> m_sortedActors;   // active actors by depth, rebuilt each frame with m_bDepthSort
	std::unique_ptr<AnimObject2D> m_pTrophyIcons;               // the trophy screen's sprites (loading step 10)
	std::unique_ptr<AnimObject2D> m_pMenuSprite;
	irr::core::array<float> m_rebirthTimers;    // per main player, ms
	int m_maxDepth;                             // highest depth so far while loading
	int m_spaceObjectManagerIndex;              // in m_actors; -1 none
	bool m_bLevelEnded;       // the level-end sequence runs
	bool m_bMainLevelEnd;     // the level that ended left its main level
	bool m_bLevelWon;
	bool m_bKeepProgress;     // the death sequence restarts at the checkpoints
	bool m_bRestartMusic;     // the death stopped the music: it starts again with the level
	int m_trophyIndex;        // the achievement the trophy screen shows; -1 none
	int m_trophyFrames;
	bool m_bRoundEnding;
	int m_roundEndingTime;    // ms
	float m_flyAwayTime;      // ms since the heroes were sent off
	mutable irr::core::array<irr::core::position2d<int> > m_renderLayerCalls; // this frame's, cleared by Draw
	mutable bool m_bRenderLayerOnce; // the actors were drawn this frame
	std::vector<std::unique_ptr<UInterface>> m_huds; // one per player of the level

private:
	void CheckAndActivateActors();
	void CheckAndInActivateActors();
	void SortActiveActorsByDepth();
	void ReleaseHeldGameKeys(bool releaseAll);
	bool UpdatePause();
	void DrawLevel() const;
	void DrawActorsAndEffects() const;
	bool RunLoadingStep(int step);
	void FailStep(int step, const char* file, const char* problem);
	//! A loader's note of the file that failed and why, for the step's report; answers false.
	bool NoteLoadProblem(const std::string& file, const std::string& problem);
	//! FailStep with the file and reason a loader noted, else with the ones given.
	void FailStepAsNoted(int step, const std::string& file, const char* problem);
	bool LoadEffects();
	//! Writes an XML file beside its target (finalPath + ".tmp") and puts it in its place once
	//! `write` and the writer succeeded; false (the old file kept) otherwise, the failure said
	//! (savefile::ReportWriteFailure) and put into *failure when given.
	static bool WriteXmlFileSafely(const std::string& finalPath, const std::function<bool(irr::io::IXMLWriter*)>& write,
		std::string* failure = nullptr);

	bool m_bOwnLinePhysics; // made by Enter()
	bool m_bExited;         // Exit() ran since the last Enter()
	std::string m_loadProblemFile; // what the last failing loader noted (NoteLoadProblem)
	std::string m_loadProblem;

	//! Class ids already reported as not in the game yet (one log line per class).
	std::bitset<148> m_reportedClasses;
	CActor* CreateActorOfClass(int classId);
	CActor* NotBuiltYet(int classId, const char* className);
	void InsertByDepth(CActor* actor);
};
