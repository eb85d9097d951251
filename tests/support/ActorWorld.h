#pragma once

// A level without level files, in which actors are made from records and stepped frame by frame:
// an engine device (null driver) over a temporary application folder, the application with its
// game clock stepping a fixed frame, a running level (the current one) with its walkable lines,
// the physics world, a recording sound manager, scripted random numbers and a fake hero.
//
//   mwtest::ActorWorld world;                       // 16 ms frames, camera at (0, 0)
//   world.Ground(0, 500, 2000, 600);                 // a floor
//   FakeHero* hero = world.AddHero(300, 480);        // main player 0, active (the level wakes
//                                                    // actors only while it has a player)
//   auto* dog = world.Place<MyDog>({{CLASS_ID, 13}, {POSX, 600}, {POSY, 480}});
//   world.Step(30);
//   EXPECT_EQ(dog->GetCurrentState(), MyDogRun::GetSingletonPtr());
//   EXPECT_TRUE(world.Sounds().Played("SFX/BARK"));
//
// Suites that use it link mw_actor_world.

#include "CActor.h"
#include "CMessagePool.h"
#include "CSoundManager.h"
#include "CWormBase.h"
#include "CEffect.h"
#include "LevelFileWriters.h"
#include "SpriteAssets.h"
#include "SpriteWriter.h"
#include "TestSupport.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CApplication;
class Keyboard;
class CLinePhysics;
class GSLevel;
class Physics;

namespace irr
{
class IrrlichtDevice;
}

namespace mwtest
{

//! Stands in for the sound manager: every play is recorded and gets a handle of its own, which
//! counts as playing until it is stopped or FinishAll is called.
class RecordingSoundManager : public CSoundManager
{
public:
	struct Play
	{
		std::string name;
		CSoundHandel handle;
	};

	CSoundHandel PlaySound(const char* name, int, bool allowOverlap) override;
	bool StopSound(CSoundHandel handle) override;
	bool IsFinishedPlay(CSoundHandel handle) const override;

	//! How often a sound of that name was started.
	int Count(const std::string& name) const;
	bool Played(const std::string& name) const { return Count(name) > 0; }
	void FinishAll() { m_playing.clear(); }

	std::vector<Play> m_plays;
	std::vector<CSoundHandel> m_stopped;

private:
	std::vector<CSoundHandel> m_playing;
	CSoundHandel m_next = 1;
};

//! A hero body for tests: main player, message queue, every attack it receives kept in order, and
//! an optional script run at the start of each of its updates.
class FakeHero : public CWormBase
{
public:
	FakeHero();
	~FakeHero() override;

	bool HasCollision() override { return m_collision; }
	void ReceiveMsg(MZ_MESSAGE_PACK& pack) override;
	using CWormBase::AddAttacker;
	//! Both forms of AddAttacker end here.
	void AddAttacker(const AttackerInfo& info) override;
	//! The script, the base update (state machine, sprite, sounds), then the queue is emptied
	//! (after the messages of the frame were copied to m_lastMessages).
	void Update() override;

	bool IsCanStand() const override { return m_canStand; }
	bool IsBare() const override { return m_bare; }
	bool IsWaitRunOrSquat() const override { return m_waitRunSquat; }
	bool IsDieAnimNeeded() override { return m_dieAnimNeeded; }
	bool IsHurting() const override { return m_hurting; }
	float GetInvincibleTime() const override { return m_invincibleTime; }
	bool IsHanging() const override { return m_hanging; }
	bool IsInHangState() const override { return m_hanging; }
	bool IsBeingPecked() const override { return m_pecked; }
	//! Counts the calls and stands at the vehicle's position.
	void AdjustPositionByActor(CActor* vehicle) override;

	bool m_collision = true;
	bool m_canStand = true;     //!< on the ground
	bool m_bare = false;        //!< without his suit
	bool m_waitRunSquat = true; //!< in a state a transfer pad takes
	bool m_dieAnimNeeded = false; //!< fallen as the real hero does, the level plays the death animation
	bool m_hurting = false;
	float m_invincibleTime = 0.0f;
	bool m_hanging = false;
	bool m_pecked = false;      //!< a raven's peck runs on him
	int m_adjustedByVehicle = 0;
	CMessagePool m_messages;
	std::vector<MZ_MESSAGE_PACK> m_lastMessages; //!< the queue as it was at the end of the last update
	std::vector<AttackerInfo> m_attacks;         //!< every AddAttacker call
	std::function<void(FakeHero&)> m_script;
};

class ActorWorld
{
public:
	//! stepMs: the frame step of every Step.
	explicit ActorWorld(unsigned stepMs = 16);
	~ActorWorld();
	ActorWorld(const ActorWorld&) = delete;
	ActorWorld& operator=(const ActorWorld&) = delete;

	//! An actor record: -1 everywhere except EX_FLAGS (0) and the given (slot, value) pairs.
	static std::vector<short> Record(std::initializer_list<std::pair<int, int> > slots);

	//! The sprite every class shows unless WriteClassSprite gave it another: frame 0 with the
	//! collision rectangle (-20, -40)-(20, 0) (feet at the position) and an attack rectangle,
	//! frame 1 the same moved 10 pixels right; animation 0 plays frames 0 and 1 for 4 ticks
	//! each, animation 1 frame 1, animation 2 frame 0 for 1 tick.
	static bundle::SpriteDef DefaultSprite();
	//! Writes the level's big-font sprite (the text effect's) into the application folder, without
	//! its picture: the null driver makes no textures.
	void WriteTextEffectSprite();
	//! Writes the sprite file of a class id into the application folder.
	void WriteClassSprite(int classId, const bundle::SpriteDef& def);
	//! The same with a bundle sprite, written without its pictures: the null driver makes no
	//! textures.
	void WriteClassSprite(int classId, bundle::SpriteAsset asset);

	//! Writes a sprite file and its pictures into the application folder.
	void WriteSprite(const bundle::SpriteAsset& asset);
	//! Writes the bundle's sprite of an effect type and pushes the effect into the level's
	//! effect manager; the effect, null when the push failed.
	CEffect* PushEffect(CEffect::MZ_EFFECT_TYPE type);

	//! Through the factory (GSLevel::LoadActor): the actor the record made, null when it made none.
	CActor* Load(const std::vector<short>& record);
	//! An actor of class T made for the record, through the factory's own steps (Init, LoadRes,
	//! enemy count, main players, depth order). Fails the test and answers null when they refuse.
	template <class T>
	T* Place(std::initializer_list<std::pair<int, int> > slots)
	{
		T* actor = new T();
		return Add(actor, Record(slots)) ? actor : nullptr;
	}
	//! A FakeHero made for a class-1 record at (x, y): main player, active.
	FakeHero* AddHero(float x, float y, int exFlags = 0);

	//! Physics world from these shapes (replacing the ground); polylines become walkable lines.
	void Physics(const bundle::PhysicsFileDef& def);
	//! One more ground box (category 2) in a physics world made anew with every ground so far.
	void Ground(int left, int top, int right, int bottom, int category = 2);
	void Line(int type, const std::vector<std::pair<int, int> >& points);

	//! Next values of the game's random draws (Math::NextRandom); after them the generator again.
	void ScriptRandom(std::initializer_list<int> values);
	void SetCamera(float x, float y);
	//! A level table of these names (script order, "@" for levels inside a main level) through
	//! the configuration script, with level `current` the running one.
	void LevelTable(const std::vector<std::string>& names, int current = 0);
	void SetStep(unsigned ms) { m_stepMs = ms; }
	//! The game-key keyboard every hero reads ("KEYBOARD_0"), made on first use. From then on
	//! each Step takes its snapshot first, as the application does at the start of a frame.
	//! Presses and releases are made with PressKey and ReleaseKey (pad key codes).
	Keyboard& Keys();

	//! Frames of the level's actor work: the clock advances; actors near the view wake; the awake
	//! ones update in list order; far ones sleep; the triggers the filter allows update; physics
	//! steps; the walkable lines update.
	void Step(int frames = 1);

	GSLevel& Level() { return *m_level; }
	RecordingSoundManager& Sounds() { return *m_sounds; }
	CLinePhysics& Lines() { return *m_lines; }
	::Physics& PhysicsWorld();
	Keyboard* m_keyboard = nullptr;
	const std::string& AppDir() const { return m_app.path(); }
	int Frame() const { return m_frame; }

private:
	bool Add(CActor* actor, const std::vector<short>& record);
	void RebuildPhysics();
	static int NextScripted(void* self);

	TempDir m_app;
	irr::IrrlichtDevice* m_device = nullptr;
	CApplication* m_application = nullptr;
	GSLevel* m_level = nullptr;
	CLinePhysics* m_lines = nullptr;
	RecordingSoundManager* m_sounds = nullptr;
	unsigned m_stepMs;
	int m_frame = 0;
	bundle::PhysicsFileDef m_ground;
	std::deque<int> m_random;
	std::vector<bool> m_spriteWritten;
};

} // namespace mwtest
