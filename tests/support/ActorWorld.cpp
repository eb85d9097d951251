/*
 * Builds a playable level in memory around a null video driver, feeds it actors made from records,
 * and advances it frame by frame. The constructor fills Root, Game and other state shared by the
 * whole process, so only one world can live at a time, and the destructor resets what a later test
 * would otherwise inherit. Load and Add make sure a class has a sprite file before its actor reads
 * one. Ground shapes gather in one definition, and each change encodes it again and rebuilds the
 * physics world. Step then runs the clock, the actors, the triggers, physics and the lines in a
 * fixed order.
 */
#include "ActorWorld.h"

#include "ActorRecord.h"
#include "ActorSprites.h"
#include "CApplication.h"
#include "CEffectManager.h"
#include "EffectAssets.h"
#include "CAttachActor.h"
#include "CLinePhysics.h"
#include "GSLevel.h"
#include "Game.h"
#include "GameGlobals.h"
#include "LevelOverlayAssets.h"
#include "LuaScript.h"
#include "Math.h"
#include "Physics.h"
#include "ProcessSingletons.h"
#include "InputManager.h"
#include "Keyboard.h"
#include "Root.h"
#include "UniqueTimer.h"
#include "WavWriter.h"

#include "CNullDriver.h"
#include "FakeTexture.h"
#include "IFileSystem.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace mwtest
{

// -----------------------------------------------------------------------------------------------
// RecordingSoundManager

CSoundHandel RecordingSoundManager::PlaySound(const char* name, int, bool)
{
	// Handles count up from 1 and are not reused, so two plays of one sound can be stopped
	// separately. A null name is recorded as an empty one.
	const CSoundHandel handle = m_next++;
	m_plays.push_back({name ? name : "", handle});
	m_playing.push_back(handle);
	return handle;
}

bool RecordingSoundManager::StopSound(CSoundHandel handle)
{
	// The request is noted before the lookup, so stopping a handle twice leaves two entries here
	// although the second call answers false.
	m_stopped.push_back(handle);
	auto it = std::find(m_playing.begin(), m_playing.end(), handle);
	if (it == m_playing.end())
		return false;
	m_playing.erase(it);
	return true;
}

bool RecordingSoundManager::IsFinishedPlay(CSoundHandel handle) const
{
	// A handle that was never given out also counts as finished.
	return std::find(m_playing.begin(), m_playing.end(), handle) == m_playing.end();
}

int RecordingSoundManager::Count(const std::string& name) const
{
	return static_cast<int>(std::count_if(m_plays.begin(), m_plays.end(), [&name](const Play& p) { return p.name == name; }));
}

// -----------------------------------------------------------------------------------------------
// FakeHero

FakeHero::FakeHero()
{
	m_type = MZ_TAG_HERO;
}

FakeHero::~FakeHero() = default;

void FakeHero::AdjustPositionByActor(CActor* vehicle)
{
	++m_adjustedByVehicle;
	SetPosition(vehicle->m_posX, vehicle->m_posY, 0.0f);
}

void FakeHero::ReceiveMsg(MZ_MESSAGE_PACK& pack)
{
	// Like every hero body, an inactive one takes no messages.
	if (m_bActive)
		m_messages.ReceiveMsg(pack);
}

void FakeHero::AddAttacker(const AttackerInfo& info)
{
	// Recorded before the base class sees it, so the list holds the attack whatever the base makes
	// of it.
	m_attacks.push_back(info);
	CWormBase::AddAttacker(info);
}

void FakeHero::Update()
{
	// An inactive hero runs no script and keeps both his queue and m_lastMessages as they were.
	if (!m_bActive)
		return;
	if (m_script)
		m_script(*this);
	// The script has already run, so what it changes on the hero takes effect in this same frame.
	CWormBase::Update();
	// The copy must precede the cleaning. Messages sent by actors later in the list arrive after
	// this point and wait in the queue for the hero's next update.
	m_lastMessages.assign(m_messages.GetPacks().begin(), m_messages.GetPacks().end());
	m_messages.CleanMsgPool();
}

// -----------------------------------------------------------------------------------------------
// ActorWorld

ActorWorld::ActorWorld(unsigned stepMs) : m_stepMs(stepMs), m_spriteWritten(ACTOR_SPRITE_CLASS_COUNT, false)
{
	// Every world draws the game's random numbers from where a new process starts them, whatever
	// the tests before it drew.
	Math::m_randomSeed = 0;
	Math::SetDrawSource(nullptr, nullptr);
	// Nor does a difficulty chosen by an earlier test carry over (the hardest one opens no boss hint).
	Game::m_saveData[0].m_difficulty = 0;
	irr::SIrrlichtCreationParameters params;
	params.DriverType = irr::video::EDT_NULL;
	m_device = irr::createDeviceEx(params);
	Root* root = Root::GetSingletonPtr();
	root->m_device = m_device;
	// Sprites with pictures (effects, backdrops) fetch their textures from the null driver.
	root->m_driver = m_device->getVideoDriver();
	root->m_driver->setTextureFullPathMode(false);
	m_device->getFileSystem()->addFolderFileArchive(m_app.path().c_str(), true, true);

	m_application = new CApplication();
	root->m_application = m_application;
	m_sounds = new RecordingSoundManager();

	Game::m_curLevelType = LEVEL_TYPE_PLATFORM;
	Game::m_curLevelEnemyCount.clear();
	m_level = new GSLevel();
	m_lines = new CLinePhysics();
	m_level->m_pLinePhysics = m_lines;
	Game::RegisterCurrentLevel(m_level);
	// Needs the level and the lines in place, because it walks the level's actors and releases the
	// lines.
	RebuildPhysics();
}

ActorWorld::~ActorWorld()
{
	// The source may still point at this world if a test left scripted values undrawn, so it goes
	// before anything below can draw.
	Math::SetDrawSource(nullptr, nullptr);
	Game::ExitCurLevel();
	Game::ReleaseLevelInfo();
	Game::m_totalLevelNumber = 0;
	ReleaseLua();
	// Triggers and actors go while the level, the lines and the physics world holding their bodies
	// still exist.
	m_level->ReleaseAllTriggers();
	m_level->ReleaseAllActors();
	// An actor leaving play may still save (a boss's achievement): the save error it raises in the
	// test's world is never shown.
	Game::ReleaseAllTasks();
	delete Singleton<CAttachActorManager>::msSingleton;
	delete Singleton<::Physics>::msSingleton;
	// Game lets go of the level before it is deleted, so no dangling pointer stays registered.
	Game::RegisterCurrentLevel(nullptr);
	delete m_level;
	delete m_lines;
	Game::m_curLevelEnemyCount.clear();
	Game::m_curLevelType = LEVEL_TYPE_NONE;
	// A level end inside the world leaves a next level and a saved game behind: the next world
	// (or test) starts without them.
	Game::m_nextLevelId = -1;
	for (SAVEDATA& save : Game::m_saveData)
		save.m_bHasGame = false;
	// Nor a resource error an actor met while loading (a sprite the test's bundle lacks).
	ClearGameFailure();
	GSLevel::ForgetLastLoadFailure();
	Root::GetSingletonPtr()->m_application = nullptr;
	Root::GetSingletonPtr()->m_driver = nullptr;
	delete m_application;
	ReleaseAllSingleton();
	// Gives back the reference from createDeviceEx. It comes last because the driver belongs to
	// the device.
	m_device->drop();
}

std::vector<short> ActorWorld::Record(std::initializer_list<std::pair<int, int> > slots)
{
	std::vector<short> record(ACTOR_RECORD_SIZE, -1);
	// Every difficulty and player count, unless the test says otherwise.
	record[EX_FLAGS] = 0;
	// Pairs are applied after the defaults, so they can replace EX_FLAGS too, as AddHero does, and
	// the last pair for a slot wins. Values must fit a short.
	for (const auto& s : slots)
		record[static_cast<size_t>(s.first)] = static_cast<short>(s.second);
	return record;
}

bundle::SpriteDef ActorWorld::DefaultSprite()
{
	bundle::SpriteDef def;
	bundle::SpriteModuleDef module;
	module.sizeX = module.sizeY = 1;
	def.modules.push_back(module);
	for (int shift : {0, 10})
	{
		bundle::SpriteFrameDef frame;
		// The order matters: the first rectangle is the collision one, the second the attack one.
		// With shift 10 they become (-10, -40)-(30, 0) and (30, -30)-(70, -10), so a test can tell
		// from an actor's rectangles which frame it shows.
		frame.rects.push_back({-20 + shift, -40, 20 + shift, 0});
		frame.rects.push_back({20 + shift, -30, 60 + shift, -10});
		frame.box = {-30 + shift, -50, 30 + shift, 0};
		def.frames.push_back(frame);
	}
	def.anims.push_back({{{0, 4}, {1, 4}}, u""});
	def.anims.push_back({{{1, 4}}, u""});
	def.anims.push_back({{{0, 1}}, u""});
	return def;
}

void ActorWorld::WriteTextEffectSprite()
{
	bundle::SpriteAsset asset = bundle::MakeBigFontSprite();
	// Both lists are emptied: the first is what the sprite file names, the second the pictures
	// that would be written beside it.
	asset.sprite.images.clear();
	asset.images.clear();
	std::string error;
	ASSERT_TRUE(bundle::WriteSpriteAsset(asset, m_app.path(), error)) << error;
}

void ActorWorld::WriteClassSprite(int classId, const bundle::SpriteDef& def)
{
	const char* file = GetActorSpriteFile(classId);
	ASSERT_NE(file, nullptr) << "class " << classId << " has no sprite";
	// A failed ASSERT leaves only this function, not the test, so the flag below stays unset when
	// the write fails.
	ASSERT_TRUE(bundle::WriteBytes(m_app.file(file), bundle::EncodeSprite(def)));
	// Keeps Load and Add from writing DefaultSprite over this file.
	m_spriteWritten[static_cast<size_t>(classId)] = true;
}

void ActorWorld::WriteClassSprite(int classId, bundle::SpriteAsset asset)
{
	// The asset was taken by value, so a caller's own copy keeps its images.
	asset.sprite.images.clear();
	WriteClassSprite(classId, asset.sprite);
}

void ActorWorld::WriteSprite(const bundle::SpriteAsset& asset)
{
	std::string error;
	ASSERT_TRUE(bundle::WriteSpriteAsset(asset, m_app.path(), error)) << error;
	// The null driver makes no textures of its own: each picture stands as a named texture.
	irr::video::IVideoDriver* driver = m_device->getVideoDriver();
	for (const auto& image : asset.images)
		if (!driver->findTexture(image.first.c_str()))
		{
			FakeTexture* texture = new FakeTexture(image.first.c_str(),
				irr::core::dimension2d<irr::s32>(image.second.Width(), image.second.Height()));
			// The driver's texture list takes its own reference, so the drop that follows gives up
			// only the one from new. The findTexture check keeps a picture shared by two sprites
			// from being added twice.
			static_cast<irr::video::CNullDriver*>(driver)->addTexture(texture);
			texture->drop();
		}
}

// A sprite file that already exists is left alone, so a test can write its own version before the
// push.
CEffect* ActorWorld::PushEffect(CEffect::MZ_EFFECT_TYPE type)
{
	// Every effect sprite of the bundle: a kind may load more than one name.
	for (const bundle::SpriteAsset& asset : bundle::BundleEffectSprites())
		if (!std::ifstream(m_app.file(asset.path)).good())
			WriteSprite(asset);
	CEffectManager* effects = m_level->m_pEffectManager;
	return effects->Push(type) ? effects->GetEffect(type) : nullptr;
}

CActor* ActorWorld::Load(const std::vector<short>& record)
{
	const int classId = record[CLASS_ID];
	// The range check comes first because a record without a CLASS_ID holds -1, which must not
	// index m_spriteWritten.
	if (classId >= 0 && classId < ACTOR_SPRITE_CLASS_COUNT && !m_spriteWritten[static_cast<size_t>(classId)] &&
		GetActorSpriteFile(classId))
		WriteClassSprite(classId, DefaultSprite());
	const irr::core::array<CActor*>& actors = m_level->m_actors;
	// LoadActor tells only whether it succeeded, so the list is copied beforehand and compared by
	// pointer afterwards. The copy is needed because the reference above follows the list as it
	// grows.
	const std::vector<CActor*> before(actors.const_pointer(), actors.const_pointer() + actors.size());
	EXPECT_TRUE(m_level->LoadActor(record.data()));
	// The new actor is the one not listed before.
	for (irr::u32 i = 0; i < actors.size(); ++i)
		if (std::find(before.begin(), before.end(), actors[i]) == before.end())
			return actors[i];
	return nullptr;
}

bool ActorWorld::Add(CActor* actor, const std::vector<short>& record)
{
	const int classId = record[CLASS_ID];
	if (classId >= 0 && classId < ACTOR_SPRITE_CLASS_COUNT && !m_spriteWritten[static_cast<size_t>(classId)] &&
		GetActorSpriteFile(classId))
		WriteClassSprite(classId, DefaultSprite());
	const bool added = m_level->AddCreatedActor(actor, record.data());
	// EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
	// function that returns bool.
	EXPECT_TRUE(added) << "the actor refused its record or its sprite";
	return added;
}

FakeHero* ActorWorld::AddHero(float x, float y, int exFlags)
{
	FakeHero* hero = new FakeHero();
	// The record holds whole numbers, so a position is cut toward zero: x 300.7 is stored as 300.
	const std::vector<short> record =
		Record({{CLASS_ID, 1}, {ID, 0}, {POSX, static_cast<int>(x)}, {POSY, static_cast<int>(y)}, {EX_FLAGS, exFlags},
			{FRAME_ID, 0}});
	return Add(hero, record) ? hero : nullptr;
}

::Physics& ActorWorld::PhysicsWorld()
{
	return *Singleton<::Physics>::GetSingletonPtr();
}

void ActorWorld::Physics(const bundle::PhysicsFileDef& def)
{
	// Replaces every earlier shape; later calls of Ground and Line add to this definition.
	m_ground = def;
	RebuildPhysics();
}

void ActorWorld::Ground(int left, int top, int right, int bottom, int category)
{
	m_ground.shapes.push_back(bundle::GroundBox(left, top, right, bottom, category));
	RebuildPhysics();
}

void ActorWorld::Line(int type, const std::vector<std::pair<int, int> >& points)
{
	m_ground.shapes.push_back(bundle::Polyline(type, points));
	RebuildPhysics();
}

void ActorWorld::RebuildPhysics()
{
	// Active actors leave the old world and enter the new one.
	std::vector<CActor*> bodied;
	// Who has a body is noted before the new world is made, so actors without one stay out of it.
	for (irr::u32 i = 0; i < m_level->m_actors.size(); ++i)
		if (m_level->m_actors[i]->m_pBody)
			bodied.push_back(m_level->m_actors[i]);
	// The definition still holds every polyline and loading makes lines of them again, so lines
	// kept from the last build would be doubled.
	m_lines->releaseLines();
	const std::vector<unsigned char> bytes = bundle::EncodePhysicsFile(m_ground);
	ASSERT_TRUE(PhysicsWorld().CreateFromData(bytes.data(), static_cast<unsigned long>(bytes.size())));
	for (CActor* actor : bodied)
		PhysicsWorld().AddActor(actor);
}

int ActorWorld::NextScripted(void* self)
{
	ActorWorld* world = static_cast<ActorWorld*>(self);
	// The queue is never empty here: ScriptRandom installs this source only when values wait, and
	// the last value removes it. After ScriptRandom({3, 7}) the draws give 3, then 7, then the
	// generator's own numbers.
	const int value = world->m_random.front();
	world->m_random.pop_front();
	if (world->m_random.empty())
		Math::SetDrawSource(nullptr, nullptr);
	return value;
}

void ActorWorld::ScriptRandom(std::initializer_list<int> values)
{
	// Appends, so values from an earlier call are drawn first.
	m_random.insert(m_random.end(), values.begin(), values.end());
	if (!m_random.empty())
		Math::SetDrawSource(&ActorWorld::NextScripted, this);
}

void ActorWorld::SetCamera(float x, float y)
{
	m_level->m_camera.SetPosition(x, y);
}

void ActorWorld::LevelTable(const std::vector<std::string>& names, int current)
{
	// Names go into the Lua source unescaped, so they must hold no quotes or backslashes. Lua
	// counts from 1: for names A and B, GetLevelInfo(1) gives A and GetLevelNumber() gives 2.
	std::string script = "local LEVELS = {\n";
	for (const std::string& name : names)
		script += "\t{ en_name = \"" + name + "\", ltype = 1 },\n";
	script += "}\nfunction GetLevelNumber() return #LEVELS end\nfunction GetLevelInfo(n) return LEVELS[n] end\n"
			  "function GetForegroundAnimNum(n) return 0 end\nfunction GetForegroundProperty(n, k) return {} end\n"
			  "function GetLevelDifficulty(n) return {} end\n";
	// This file and sound_config.lua hold only an empty Lua comment, so they exist but define
	// nothing. All three must be on disk before InitLua.
	ASSERT_TRUE(bundle::WriteBytes(m_app.file("data/game_config.lua"), std::vector<unsigned char>{'-', '-', '\n'}));
	ASSERT_TRUE(bundle::WriteBytes(m_app.file("data/level_config.lua"), std::vector<unsigned char>(script.begin(), script.end())));
	ASSERT_TRUE(bundle::WriteBytes(m_app.file("data/sound_config.lua"), std::vector<unsigned char>{'-', '-', '\n'}));
	ASSERT_TRUE(InitLua());
	Game::InitLevelInfo();
	Game::m_nextLevelId = current;
	Game::EnterNextLevel();
	// Set after EnterNextLevel, so the level counts as a platform one whatever entering it chose.
	Game::m_curLevelType = LEVEL_TYPE_PLATFORM;
}

Keyboard& ActorWorld::Keys()
{
	if (!m_keyboard)
		m_keyboard = static_cast<Keyboard*>(
			InputManager::GetSingletonPtr()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]));
	return *m_keyboard;
}

void ActorWorld::Step(int frames)
{
	for (int f = 0; f < frames; ++f, ++m_frame)
	{
		// The clock moves before any actor work, so updates see the new time. At 16 ms a frame,
		// Step(30) advances it by 480 ms.
		m_application->m_timer->Tick(static_cast<int>(m_stepMs));
		if (m_keyboard)
			m_keyboard->Update();
		// Read once, so waking and sleeping are judged from the same view even if an update moves
		// the camera.
		const float camX = m_level->m_camera.m_x, camY = m_level->m_camera.m_y;
		irr::core::array<CActor*>& actors = m_level->m_actors;
		for (irr::u32 i = 0; i < actors.size(); ++i)
			if (actors[i]->CheckActivate(camX, camY))
				m_level->ActivateActor(actors[i], false);
		// The size is read again on each turn, so an active actor appended during this pass is
		// updated in the same frame.
		for (irr::u32 i = 0; i < actors.size(); ++i)
			if (actors[i]->m_bActive)
				actors[i]->Update();
		for (irr::u32 i = 0; i < actors.size(); ++i)
			if (actors[i]->CheckInActivate(camX, camY))
				m_level->InActivateActor(actors[i]);
		m_level->UpdateTriggers();
		PhysicsWorld().Update();
		m_lines->Update();
	}
}

} // namespace mwtest
