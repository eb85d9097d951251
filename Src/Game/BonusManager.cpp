/*
 * Keeps a level's bonuses, lets the main players collect them, draws them, and reads and writes
 * them as XML. Placed bonuses come from the file or Add, can be moved or deleted in the editor and
 * return on Reset; dynamic ones are added during play and addressed by index. A record with state
 * 0 is neither drawn nor collected. Init has to run first, since it fills the animation and
 * collision box of each kind that drawing and touching share. Update advances those animations,
 * tests the players against both lists, then runs the editor when it is on.
 */
#include "BonusManager.h"

#include "ASprite.h"
#include "AnimObject2D.h"
#include "CEffectManager.h"
#include "CWormBase.h"
#include "DataFileText.h"
#include "DebugFlags.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "Root.h"
#include "RunningLevel.h"

#include "IFileSystem.h"
#include "IXMLReader.h"
#include "IXMLWriter.h"
#include "IrrlichtDevice.h"
#include "SColor.h"

#include <climits>
#include <cstdlib>
#include <cwchar>

// Static, so all managers share the boxes, and Release leaves them filled. Each is relative to the
// bonus's own position.
irr::core::rect<irr::s32> BonusManager::m_colBox[BonusManager::BONUS_TYPE_NUM];
// The sprite animation of each class, indexed by class id; the last two classes show the same one.
const int BonusManager::m_animIds[BonusManager::BONUS_TYPE_NUM] = {1, 2, 0, 3, 4, 5, 11, 13, 13};

namespace
{

// What a kind gives: points and the sound played on the hero.
struct BonusReward
{
	int points;
	const char* sound;
};
// Indexed by class id, so the rows must stay in the order of the bonus kinds. A zero or null entry
// gives no points or plays no sound.
const BonusReward kRewards[BonusManager::BONUS_TYPE_NUM] = {{20, "SFX/ATOM"}, {1000, "SFX/DOGGIE"}, {1000, "SFX/DOGGIE"},
	{50, "SFX/YIPPEE2"}, {300, "SFX/PLASMA1"}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}};
constexpr int kAtomHeal = 40;

const wchar_t* const kParamNames[3] = {L"CLASS_ID", L"POSX", L"POSY"};

RunningLevel* Level()
{
	return Game::m_Curlevel;
}

// The value of a "data" attribute: a whole number of 32 bits written in full.
bool ParseData(const wchar_t* text, int& out)
{
	long long value = 0;
	if (!ParseWholeNumber(text, INT_MIN, INT_MAX, value))
		return false;
	out = static_cast<int>(value);
	return true;
}

// Returns false so that a caller can store the reason and fail in one statement; error may be null
// when nobody wants the text.
bool Refuse(std::string* error, const std::string& why)
{
	if (error)
		*error = why;
	return false;
}

} // namespace

BonusManager::BonusManager() : m_editMode(0), m_bEditing(false), m_selected(-1), m_anims()
{
	// Hidden from the start, like the spare record GetDynamicBonus hands out for a bad index.
	m_detached.state = 0;
}

BonusManager::~BonusManager()
{
	Release();
	m_dynamicBonuses.clear();
}

bool BonusManager::Init()
{
	bool ok = true;
	for (int kind = 0; kind < BONUS_TYPE_NUM; ++kind)
	{
		// Animations are made once and reused, so a second Init loads into the existing objects.
		if (!m_anims[kind])
			m_anims[kind] = new AnimObject2D();
		AnimObject2D* anim = m_anims[kind];
		if (!anim->Load(SPRITE_FILE, true))
		{
			// One kind that fails to load does not stop the others; it keeps its former box, and
			// the result tells the caller that something is missing.
			ok = false;
			continue;
		}
		anim->SetAnimation(m_animIds[kind], -1, true);
		anim->m_update = true;
		anim->m_visible = true;
		// The collision box is taken from the sprite itself, so a change of the art also changes
		// how a bonus is touched.
		if (anim->GetASpritePtr())
			m_colBox[kind] = anim->GetASpritePtr()->GetAnimFrameBoundingRect(m_animIds[kind], 0, 0);
	}
	m_bEditing = false;
	m_editMode = 0;
	m_selected = -1;
	return ok;
}

void BonusManager::Release()
{
	for (AnimObject2D*& anim : m_anims)
	{
		delete anim;
		anim = nullptr;
	}
	// Only the placed bonuses go here; the dynamic list stays until the destructor, so indices
	// into it remain valid.
	m_bonuses.clear();
}

int BonusManager::Add(const stBonus& bonus)
{
	m_bonuses.push_back(bonus);
	return static_cast<int>(m_bonuses.size()) - 1;
}

int BonusManager::AddDynamicBonus(const stBonus& bonus)
{
	m_dynamicBonuses.push_back(bonus);
	// The answer is the slot for GetDynamicBonus. It stays valid because slots of this list are
	// hidden rather than erased while the manager lives.
	return static_cast<int>(m_dynamicBonuses.size()) - 1;
}

stBonus& BonusManager::GetDynamicBonus(int index)
{
	if (index < 0 || index >= static_cast<int>(m_dynamicBonuses.size()))
	{
		// A bad index gets a spare record, wiped on every such call, so the caller can write to it
		// without touching a real bonus. A reference to a real slot must not be kept across
		// AddDynamicBonus, which may move the vector's storage.
		m_detached = stBonus();
		m_detached.state = 0;
		return m_detached;
	}
	return m_dynamicBonuses[static_cast<size_t>(index)];
}

void BonusManager::Del(int index)
{
	if (index < 0 || index >= static_cast<int>(m_bonuses.size()))
		return;
	m_bonuses.erase(m_bonuses.begin() + index);
	// Erasing moves the later bonuses down by one, and the selection follows its bonus: with 5
	// selected, deleting 2 makes it 4. Deleting the selected one clears the selection.
	if (m_selected == index)
		m_selected = -1;
	else if (m_selected > index)
		--m_selected;
}

int BonusManager::Find(const stBonus& bonus) const
{
	for (size_t i = 0; i < m_bonuses.size(); ++i)
		if (m_bonuses[i] == bonus)
			return static_cast<int>(i);
	return -1;
}

int BonusManager::Find(int x, int y) const
{
	const irr::core::position2d<irr::s32> point(x, y);
	// Where boxes overlap, the bonus that comes first in the list wins, although later ones are
	// drawn over it.
	for (size_t i = 0; i < m_bonuses.size(); ++i)
		if (GetColBoxInWorld(m_bonuses[i]).isPointInside(point))
			return static_cast<int>(i);
	return -1;
}

irr::core::rect<irr::s32> BonusManager::GetColBoxInWorld(const stBonus& bonus) const
{
	// An unknown class has no box to look up, so it gets an empty one at its position instead of
	// an index outside the array.
	if (!IsValidClass(bonus.classId))
		return irr::core::rect<irr::s32>(bonus.x, bonus.y, bonus.x, bonus.y);
	irr::core::rect<irr::s32> box = m_colBox[bonus.classId];
	box += irr::core::position2d<irr::s32>(bonus.x, bonus.y);
	return box;
}

// Gives the hero the effect of one bonus, then its points, sound and visual effect, and finally
// hides the record. The dynamic flag says which list the bonus is in, which matters only for the
// extra-life achievement.
void BonusManager::BonusAction(stBonus& bonus, CWormBase* hero, bool dynamic)
{
	if (!hero || !IsValidClass(bonus.classId))
		return;
	const int kind = bonus.classId;
	if (kind >= BONUS_DECOR_0)
		return; // shown, never taken
	const int player = hero->GetAchievementPlayer();
	switch (kind)
	{
	case BONUS_ATOM:
		hero->AddPendingHeal(kAtomHeal);
		Game::AddAtomCounter(player);
		break;
	case BONUS_FULL_HEALTH:
		// Exactly what is missing to full health: a maximum of 100 with 30 left heals 70.
		hero->AddPendingHeal(hero->GetMaxHP() - hero->GetHP());
		break;
	case BONUS_LIFE:
		hero->AddLife(1);
		// The achievement identifies an extra life by its index in the placed list, worked out
		// from the record's address. The range test keeps that subtraction within the vector;
		// dynamic bonuses have no such index and are not counted.
		if (!dynamic && !m_bonuses.empty() && &bonus >= &m_bonuses.front() && &bonus <= &m_bonuses.back())
			Game::AddCurLevel1upCollected_Achievement(player, static_cast<int>(&bonus - &m_bonuses.front()));
		break;
	case BONUS_GUN:
		hero->m_weaponInfo.SetRefilling(true, true);
		break;
	case BONUS_PLASMA:
	{
		int& plasma = hero->m_weaponInfo.m_remaining[WP_ATTACK_PLASMA];
		// A negative count becomes 0 instead of staying below it: 3 gives 4, while -1 and -5 both
		// give 0.
		plasma = plasma + 1 < 0 ? 0 : plasma + 1;
		break;
	}
	default:
		break;
	}
	const BonusReward& reward = kRewards[kind];
	if (reward.points)
		Game::AddBonusScores_Achievement(player, reward.points);
	if (reward.sound)
	{
		if (kind == BONUS_ATOM)
			hero->playSound(reward.sound, false, false, false, 0);
		else
			hero->playSound(reward.sound, false, true, true, 0);
	}
	RunningLevel* level = Level();
	if (level && level->m_pEffectManager)
		if (CEffect* effect = level->m_pEffectManager->GetEffect(CEffect::EFFECT_BONUS))
		{
			const irr::core::position2d<irr::s32> c = GetColBoxInWorld(bonus).getCenter();
			effect->Play(static_cast<float>(c.X), static_cast<float>(c.Y), 0.0f, 0);
		}
	// The record is hidden, not erased, so TouchBonuses can go on through the list and the next
	// player tested in the same frame cannot take it again.
	bonus.state = 0;
	level_trace("level: bonus %d taken at (%d, %d) by player %d\n", kind, bonus.x, bonus.y, hero->m_playerIndex);
}

void BonusManager::TouchBonuses(std::vector<stBonus>& list, bool dynamic, CWormBase* hero,
	const irr::core::rect<irr::s32>& box, float cx, float cy)
{
	// Measured from the view's centre to either side, so the zone is wider than the screen. A
	// bonus outside it cannot be taken, even by a hero standing on it.
	const float reachX = static_cast<float>(SCREEN_WIDTH + VIEW_MARGIN);
	const float reachY = static_cast<float>(SCREEN_HEIGHT + VIEW_MARGIN);
	for (size_t i = 0; i < list.size(); ++i)
	{
		stBonus& bonus = list[i];
		if (bonus.state == 0 || std::abs(static_cast<float>(bonus.x) - cx) > reachX ||
			std::abs(static_cast<float>(bonus.y) - cy) > reachY)
			continue;
		if (GetColBoxInWorld(bonus).isRectCollided(box))
			BonusAction(bonus, hero, dynamic);
	}
}

void BonusManager::Update(float dt)
{
	for (AnimObject2D* anim : m_anims)
		if (anim)
			anim->Update(dt);
	RunningLevel* level = Level();
	if (!level)
		return;
	const irr::core::rect<float> view = level->m_camera.GetCameraRect();
	const float cx = (view.UpperLeftCorner.X + view.LowerRightCorner.X) * 0.5f;
	const float cy = (view.UpperLeftCorner.Y + view.LowerRightCorner.Y) * 0.5f;
	for (int p = 0; p < level->GetMainPlayerCount(); ++p)
	{
		CWormBase* hero = level->GetMainPlayer(p);
		irr::core::rect<irr::s32> box = hero->GetActorColBoxInWorld();
		// A fifth is cut from every side, so a hero must overlap a bonus clearly to take it: a box
		// 50 wide loses 10 on the left and 10 on the right and tests with the middle 30.
		const int w = box.getWidth() / 5, h = box.getHeight() / 5;
		box.UpperLeftCorner.X += w;
		box.LowerRightCorner.X -= w;
		box.UpperLeftCorner.Y += h;
		box.LowerRightCorner.Y -= h;
		// Players are tested in order, so a bonus that two of them touch in the same frame goes to
		// the one with the lower index.
		TouchBonuses(m_bonuses, false, hero, box, cx, cy);
		TouchBonuses(m_dynamicBonuses, true, hero, box, cx, cy);
	}
	if (m_bEditing)
		UpdateEditing();
}

// A two-step mouse editor for the placed bonuses. In mode 0 the bonus under the cursor is selected
// anew every frame, and a press starts a drag or the delete key removes it; in mode 1 the selected
// bonus follows the cursor until the button is up.
void BonusManager::UpdateEditing()
{
	RunningLevel* level = Level();
	Root* root = Singleton<Root>::msSingleton;
	Mouse* mouse = root ? root->GetMouse() : nullptr;
	if (!level || !mouse)
		return;
	// The camera position is the centre of the view, so half the logic screen is taken off before
	// the cursor is added: a cursor in the middle gives the camera's own x.
	const int x = static_cast<int>(level->m_camera.m_x - static_cast<float>(LOGIC_SCREEN_WIDTH) / 2.0f + mouse->GetLogicCursorX());
	const int y = static_cast<int>(level->m_camera.m_y - static_cast<float>(LOGIC_SCREEN_HEIGHT) / 2.0f + mouse->GetLogicCursorY());
	if (m_editMode == 0)
	{
		m_selected = Find(x, y);
		if (mouse->IsButtonDown(0) && m_selected >= 0)
			m_editMode = 1;
		else if (Keyboard* keys = root->GetKeyBoard())
			if (keys->WasKeyPressed(KEY_DELETE) && m_selected >= 0)
				Del(m_selected);
		return;
	}
	if (m_selected >= 0 && m_selected < static_cast<int>(m_bonuses.size()))
	{
		// The bonus's origin goes straight to the cursor; the distance at which it was grabbed is
		// not kept.
		m_bonuses[static_cast<size_t>(m_selected)].x = x;
		m_bonuses[static_cast<size_t>(m_selected)].y = y;
	}
	// Testing the button's state as well as the release event ends the drag even when the event
	// was not seen in this frame.
	if (mouse->WasButtonReleased(0) || !mouse->IsButtonDown(0))
		m_editMode = 0;
}

void BonusManager::DrawList(std::vector<stBonus>& list, float cx, float cy)
{
	// The same distances as in TouchBonuses, but taken from the camera position that Draw passes
	// in.
	const float reachX = static_cast<float>(SCREEN_WIDTH + VIEW_MARGIN);
	const float reachY = static_cast<float>(SCREEN_HEIGHT + VIEW_MARGIN);
	Graphics* g = Graphics::Current();
	for (const stBonus& bonus : list)
	{
		if (bonus.state == 0 || !IsValidClass(bonus.classId) || std::abs(static_cast<float>(bonus.x) - cx) > reachX ||
			std::abs(static_cast<float>(bonus.y) - cy) > reachY)
			continue;
		if (AnimObject2D* anim = m_anims[bonus.classId])
		{
			// All bonuses of a kind share one animation object, moved to each position just before
			// it is drawn, so they show the same frame in step.
			anim->SetPosition(static_cast<float>(bonus.x), static_cast<float>(bonus.y), 0.0f);
			anim->Draw();
		}
		if (g_bDrawActorColBox && g)
			g->Fill2DRect(GetColBoxInWorld(bonus), irr::video::SColor(110, 255, 0, 0), 0.0f, false);
	}
}

void BonusManager::Draw()
{
	RunningLevel* level = Level();
	if (!level)
		return;
	const float cx = level->m_camera.m_x, cy = level->m_camera.m_y;
	DrawList(m_bonuses, cx, cy);
	DrawList(m_dynamicBonuses, cx, cy);
	// Drawn after both lists, so the green mark of the selected bonus lies on top.
	if (m_bEditing && m_selected >= 0 && m_selected < static_cast<int>(m_bonuses.size()))
		if (Graphics* g = Graphics::Current())
			g->Fill2DRect(GetColBoxInWorld(m_bonuses[static_cast<size_t>(m_selected)]), irr::video::SColor(110, 0, 255, 0),
				0.0f, false);
}

void BonusManager::Reset()
{
	// Brings back every placed bonus, including those already taken.
	for (stBonus& bonus : m_bonuses)
		bonus.state = 1;
	// Holders (treasure-box bonus actors, bosses) keep writing to their records by index: the
	// slots stay, hidden, instead of being removed under them.
	for (stBonus& bonus : m_dynamicBonuses)
		bonus.state = 0;
}

// -----------------------------------------------------------------------------------------------
// The bonus file

bool BonusManager::ReadBonusFile(irr::io::IIrrXMLReader<wchar_t>* reader, std::vector<stBonus>& out, std::string* error)
{
	if (!IsXmlDocumentRead(reader, error))
		return false;
	// Collected apart and handed over only at the end, so a file with a bad bonus leaves the
	// caller's list as it was.
	std::vector<stBonus> read;
	while (reader->read())
	{
		if (reader->getNodeType() != irr::io::EXN_ELEMENT || std::wcscmp(reader->getNodeName(), L"Bonus") != 0)
			continue;
		stBonus bonus;
		bool have[3] = {false, false, false};
		int elements = 0;
		// The next three elements, whatever lies between them; the bonus's end closes it early.
		while (elements < 3 && reader->read())
		{
			const irr::io::EXML_NODE type = reader->getNodeType();
			if (type == irr::io::EXN_ELEMENT_END && std::wcscmp(reader->getNodeName(), L"Bonus") == 0)
				break;
			if (type != irr::io::EXN_ELEMENT)
				continue;
			++elements;
			int value = 0;
			const wchar_t* data = reader->getAttributeValue(L"data");
			// Applies to each of the elements counted, also to one whose name is none of the
			// three: its data must be a number too.
			if (!ParseData(data, value))
				return Refuse(error, "a bonus's " + NumberTextForReport(reader->getNodeName()) + " \"" +
						NumberTextForReport(data) + "\" is not a 32-bit number (a whole number written in full)");
			const wchar_t* name = reader->getNodeName();
			int* fields[3] = {&bonus.classId, &bonus.x, &bonus.y};
			// The fields are matched by name, so their order is free. An unknown or repeated name
			// still uses up one of the three places, and the bonus is then refused as incomplete.
			for (int f = 0; f < 3; ++f)
				if (std::wcscmp(name, kParamNames[f]) == 0)
				{
					*fields[f] = value;
					have[f] = true;
				}
		}
		if (!have[0] || !have[1] || !have[2])
			return Refuse(error, "a bonus lacks its CLASS_ID, POSX or POSY");
		// Later code uses the class id as an array index, so a bad one is stopped while the file
		// is read.
		if (!IsValidClass(bonus.classId))
			return Refuse(error, "a bonus names class " + std::to_string(bonus.classId) + " (classes are 0 to 8)");
		bonus.state = 1;
		read.push_back(bonus);
	}
	out.insert(out.end(), read.begin(), read.end());
	return true;
}

bool BonusManager::LoadBonusFile(const char* path, std::string* error)
{
	Root* root = Singleton<Root>::msSingleton;
	irr::io::IFileSystem* fs = root && root->m_device ? root->m_device->getFileSystem() : nullptr;
	irr::io::IXMLReader* reader = fs && path ? fs->createXMLReader(path) : nullptr;
	if (!reader)
		return Refuse(error, "the bonus file cannot be opened");
	std::vector<stBonus> read;
	const bool ok = ReadBonusFile(reader, read, error);
	// Dropped on success and failure alike, because createXMLReader hands its caller a reference.
	reader->drop();
	// The bonuses are appended to those already held, so loading a second file adds to the first.
	if (ok)
		for (const stBonus& bonus : read)
			Add(bonus);
	return ok;
}

bool BonusManager::WriteBonusFile(irr::io::IXMLWriter* writer, const std::vector<stBonus>& bonuses)
{
	if (!writer)
		return false;
	writer->writeXMLHeader();
	writer->writeElement(L"Bonuses");
	writer->writeLineBreak();
	for (const stBonus& bonus : bonuses)
	{
		writer->writeElement(L"Bonus");
		writer->writeLineBreak();
		// Same order as kParamNames, which ReadBonusFile matches against, so a written file can be
		// read back. The state is left out: a bonus read from a file starts with state 1.
		const int values[3] = {bonus.classId, bonus.x, bonus.y};
		for (int f = 0; f < 3; ++f)
		{
			writer->writeElement(kParamNames[f], true, L"data", std::to_wstring(values[f]).c_str());
			writer->writeLineBreak();
		}
		writer->writeClosingTag(L"Bonus");
		writer->writeLineBreak();
	}
	writer->writeClosingTag(L"Bonuses");
	writer->writeLineBreak();
	// Write failures are asked for once, at the end; the writer itself stays with the caller.
	return !writer->hasWriteError();
}
