#include "MSLevelSelectMenu.h"

#include "AnimObject2D.h"
#include "DebugFlags.h"
#include "Font.h"
#include "FontManager.h"
#include "GSMainMenu.h"
#include "GSManager.h"
#include "Game.h"
#include "GameGlobals.h"
#include "Graphics.h"
#include "LangMgr.h"
#include "MSDifficultySelectMenu.h"
#include "MenuButtons.h"
#include "Root.h"
#include "TextureCache.h"

#include "ICameraSceneNode.h"
#include "IMeshSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SMesh.h"
#include "SMeshBuffer.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>

using namespace irr;

const char* MSLevelSelectMenu::m_szClassName = "MSLevelSelectMenu";

const int MSLevelSelectMenu::level_id[CARD_COUNT] = {1, 2, 3, 6, 7, 8, 9, 10, 13, 14, 17, 18, 19, 20, 21, 22};

const char* const MSLevelSelectMenu::sCardTexture[CARD_COUNT] = {"data/2d/level_scrap.tga",
	"data/2d/level_fly.tga", "data/2d/level_lava.tga", "data/2d/level_fly.tga", "data/2d/level_underwater.tga",
	"data/2d/level_underwater2.tga", "data/2d/level_fly.tga", "data/2d/level_bungee.tga", "data/2d/level_fly.tga",
	"data/2d/level_lab.tga", "data/2d/level_fly.tga", "data/2d/level_doggy.tga", "data/2d/level_fly.tga",
	"data/2d/level_intestine.tga", "data/2d/level_fly.tga", "data/2d/level_thorn.tga"};

const char* const MSLevelSelectMenu::MASK_TEXTURE = "data/2d/mask.tga";
const char* const MSLevelSelectMenu::LOCK_TEXTURE = "data/2d/lock.tga";

const core::vector3df MSLevelSelectMenu::sCardPos[SLOT_COUNT] = {{440.0f, 0.0f, -190.0f}, {300.0f, 0.0f, -160.0f},
	{160.0f, 0.0f, -130.0f}, {0.0f, 0.0f, 0.0f}, {-160.0f, 0.0f, -130.0f}, {-300.0f, 0.0f, -160.0f},
	{-440.0f, 0.0f, -190.0f}};

namespace
{
constexpr float kTurn = 0.6283185f; // a fifth of a half turn
constexpr int kTitleText = 114;
constexpr int kBestTimeText = 115;
constexpr int kNoBestTimeText = 119;
constexpr u32 kTitleColour = 0xFF00FFFF;

// The slot whose pose a card in `slot` takes: hidden cards rest at the end of their side.
int PoseSlot(int slot)
{
	return slot < 0 ? 0 : (slot >= MSLevelSelectMenu::SLOT_COUNT ? MSLevelSelectMenu::SLOT_COUNT - 1 : slot);
}

bool IsVisibleSlot(int slot)
{
	return slot >= 0 && slot < MSLevelSelectMenu::SLOT_COUNT;
}

scene::ISceneManager* Scene()
{
	Root* root = Root::GetSingletonPtr();
	return root ? root->GetSceneManager() : nullptr;
}

video::ITexture* Texture(const char* path)
{
	return Singleton<TextureCache>::GetSingletonPtr()->getTexture(path);
}

// A card's picture in the player's language, where the bundle has one: the words painted on it.
std::string CardPicture(int index)
{
	return LangMgr::GetLocalisedPath(MSLevelSelectMenu::sCardTexture[index]);
}

// The card's lock: the card's level must be in the level table and its main level unlocked in
// save slot 0. A card whose level the table does not hold can never be started.
bool IsCardUnlocked(int index)
{
	const int level = MSLevelSelectMenu::level_id[index];
	return level < Game::m_totalLevelNumber && Game::IsLevelUnlocked(level);
}
} // namespace

const float MSLevelSelectMenu::sCardOrient[SLOT_COUNT] = {-kTurn, -kTurn, -kTurn, 0.0f, kTurn, kTurn, kTurn};
bool MSLevelSelectMenu::sEnterMenuExit = true;
video::ITexture* MSLevelSelectMenu::mMask = nullptr;

void FormatLevelBestTime(int bestTimeMs, wchar_t* out, size_t size)
{
	if (!out || size == 0)
		return;
	const wchar_t* label = menu::Text(kBestTimeText);
	if (!label)
		label = L"";
	if (bestTimeMs != 0)
		std::swprintf(out, size, L"%ls %02d:%02d", label, bestTimeMs / 60000, (bestTimeMs / 1000) % 60);
	else
	{
		const wchar_t* none = menu::Text(kNoBestTimeText);
		std::swprintf(out, size, L"%ls %ls", label, none ? none : L"");
	}
}

// ---------------------------------------------------------------------------------------------
// Card

MSLevelSelectMenu::Card::Card()
	: m_initialised(false), mScreenShot(nullptr), m_index(0), m_node(nullptr), m_slot(0), m_targetSlot(-1),
	  m_moving(false), m_elapsed(0.0f), m_angle(0.0f), m_startAngle(0.0f), m_endAngle(0.0f), m_mask(false),
	  m_locked(false)
{
}

MSLevelSelectMenu::Card::~Card()
{
	Release();
}

void MSLevelSelectMenu::Card::Init(int index, int slot)
{
	if (m_initialised)
		return;
	m_index = index;
	m_slot = slot;
	Build();
	if (m_node)
	{
		const int pose = PoseSlot(slot);
		PlaceAt(sCardPos[pose], sCardOrient[pose]);
		m_node->setVisible(IsVisibleSlot(slot));
	}
	m_initialised = true;
}

bool MSLevelSelectMenu::Card::Build()
{
	if (!mMask)
		mMask = Texture(MASK_TEXTURE);

	const std::string picture = CardPicture(m_index);
	mScreenShot = Texture(picture.c_str());
	if (!mScreenShot)
	{
		// The bundle lacks a card picture: the game stops with a resource error instead of
		// showing a card with nothing on it.
		SetResourceError(picture.c_str(), "texture is null.");
		return false;
	}
	scene::ISceneManager* smgr = Scene();
	if (!smgr)
		return false;

	scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
	// The picture's u runs from right to left in x: the camera looks from +z, so +x is on the
	// left of the screen.
	const video::SColor white(0xFFFFFFFF);
	buffer->Vertices.push_back(video::S3DVertex(-240.0f, 160.0f, 0.0f, 0.0f, 0.0f, 1.0f, white, 1.0f, 0.0f));
	buffer->Vertices.push_back(video::S3DVertex(240.0f, 160.0f, 0.0f, 0.0f, 0.0f, 1.0f, white, 0.0f, 0.0f));
	buffer->Vertices.push_back(video::S3DVertex(240.0f, -160.0f, 0.0f, 0.0f, 0.0f, 1.0f, white, 0.0f, 1.0f));
	buffer->Vertices.push_back(video::S3DVertex(-240.0f, -160.0f, 0.0f, 0.0f, 0.0f, 1.0f, white, 1.0f, 1.0f));
	for (u16 i : {0, 1, 3, 3, 1, 2})
		buffer->Indices.push_back(i);
	buffer->recalculateBoundingBox();

	video::SMaterial& material = buffer->getMaterial();
	material.setTexture(0, mScreenShot);
	material.setFlag(video::EMF_LIGHTING, false);
	material.setFlag(video::EMF_BACK_FACE_CULLING, false);
	material.setFlag(video::EMF_FRONT_FACE_CULLING, false);
	material.setMaterialType(video::EMT_SOLID_2_LAYER_DECAL);

	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	mesh->recalculateBoundingBox();
	m_node = smgr->addMeshSceneNode(mesh, smgr->getRootSceneNode(), m_index + 1, core::vector3df(0.0f, 0.0f, 0.0f));
	buffer->drop();
	mesh->drop();
	if (!m_node)
		return false;
	// The carousel moves its cards every frame: never culled against an old box.
	m_node->setAutomaticCulling(scene::EAC_OFF);

	m_mask = false;
	m_locked = false;
	SetMaskEnabled(m_slot != MIDDLE_SLOT);
	if (IsCardUnlocked(m_index))
		Unlock();
	else
		Lock();
	return true;
}

void MSLevelSelectMenu::Card::Release()
{
	if (!m_initialised)
		return;
	if (m_node)
		m_node->remove();
	m_node = nullptr;
	m_initialised = false;
}

void MSLevelSelectMenu::Card::SetLayer(int layer, const char* texture)
{
	if (m_node)
		m_node->setMaterialTexture(static_cast<u32>(layer), texture ? Texture(texture) : nullptr);
}

void MSLevelSelectMenu::Card::Lock()
{
	if (m_locked)
		return;
	m_locked = true;
	SetLayer(0, LOCK_TEXTURE);
}

void MSLevelSelectMenu::Card::Unlock()
{
	if (!m_locked)
		return;
	m_locked = false;
	SetLayer(0, CardPicture(m_index).c_str());
}

void MSLevelSelectMenu::Card::SetMaskEnabled(bool on)
{
	if (on == m_mask)
		return;
	SetLayer(1, on ? MASK_TEXTURE : nullptr);
	m_mask = on;
}

void MSLevelSelectMenu::Card::PlaceAt(const core::vector3df& position, float angle)
{
	m_angle = angle;
	if (!m_node)
		return;
	m_node->setPosition(position);
	core::quaternion q;
	q.fromAngleAxis(angle, core::vector3df(0.0f, 1.0f, 0.0f));
	m_node->setRotation(q);
}

void MSLevelSelectMenu::Card::StartMoving()
{
	if (IsVisibleSlot(m_targetSlot))
	{
		m_endPos = sCardPos[m_targetSlot];
		m_endAngle = sCardOrient[m_targetSlot];
		if (IsVisibleSlot(m_slot))
		{
			m_startPos = m_node ? m_node->getPosition() : sCardPos[m_slot];
			m_startAngle = m_angle;
		}
		else
		{
			// A hidden card slides in from the resting pose of its side.
			const int rest = PoseSlot(m_slot);
			m_startPos = sCardPos[rest];
			m_startAngle = sCardOrient[rest];
			m_angle = m_startAngle;
		}
		m_moving = true;
		m_elapsed = 0.0f;
		if (m_node)
			m_node->setVisible(true);
		SetMaskEnabled(m_targetSlot != MIDDLE_SLOT);
		return;
	}
	// Leaving the visible slots: at once, without a move.
	m_slot = m_targetSlot;
	m_targetSlot = -1;
	m_moving = false;
	const int rest = PoseSlot(m_slot);
	PlaceAt(sCardPos[rest], sCardOrient[rest]);
	if (m_node)
		m_node->setVisible(false);
}

void MSLevelSelectMenu::Card::Update(float dt)
{
	if (!m_moving)
		return;
	m_elapsed += dt;
	if (m_elapsed >= MOVE_TIME)
	{
		m_slot = m_targetSlot;
		m_targetSlot = -1;
		m_moving = false;
	}
	const float t = m_elapsed / MOVE_TIME;
	const float angle = t <= 0.0f ? m_startAngle : (t >= 1.0f ? m_endAngle : m_startAngle + t * (m_endAngle - m_startAngle));
	PlaceAt(LinearInterpolate(t, m_startPos, m_endPos), angle);
}

// ---------------------------------------------------------------------------------------------
// Touches

LevelSelectMenuTouchEventListener::LevelSelectMenuTouchEventListener(MSLevelSelectMenu* page)
	: m_page(page), m_pressed(false), m_startX(0.0f), m_startY(0.0f), m_startTime(0.0), m_dragged(false),
	  m_lastX(0.0f), m_lastY(0.0f), m_lastTime(0.0), m_lastStep(0.0f)
{
}

void LevelSelectMenuTouchEventListener::TouchBegan(float x, float y, double time)
{
	m_pressed = true;
	m_startX = m_lastX = x;
	m_startY = m_lastY = y;
	m_startTime = m_lastTime = time;
	m_dragged = false;
	m_lastStep = 0.0f;
}

void LevelSelectMenuTouchEventListener::TouchMoved(float x, float y, double time)
{
	if (!m_pressed)
		return;
	const double dt = time - m_lastTime;
	const double speed = dt > 0.0 ? (x - m_lastX) / dt : 0.0;
	if (dt > 0.0 && std::fabs(speed) > FLING_SPEED)
	{
		m_dragged = true;
		double n = speed * 0.001;
		if (std::fabs(n) > MAX_FLING_SLOTS)
			n = n > 0.0 ? MAX_FLING_SLOTS : -MAX_FLING_SLOTS;
		m_page->OnDrag(static_cast<int>(n));
	}
	else
	{
		// Whole steps from where the finger went down, towards zero.
		const float step = std::trunc(std::trunc(x - m_startX) / DRAG_STEP);
		if (step != m_lastStep)
		{
			m_dragged = true;
			if (step > m_lastStep)
				m_page->OnDragRightward(1);
			else
				m_page->OnDragLeftward(1);
			m_lastStep = step;
		}
	}
	m_lastX = x;
	m_lastY = y;
	m_lastTime = time;
}

void LevelSelectMenuTouchEventListener::TouchEnded(float x, float y, double)
{
	if (!m_pressed)
		return;
	// A touch that turned the carousel is no tap.
	if (!m_dragged)
		m_page->OnClick(static_cast<int>(x), static_cast<int>(y));
	m_pressed = false;
}

// ---------------------------------------------------------------------------------------------
// The page

MSLevelSelectMenu::MSLevelSelectMenu()
	: m_pBackButton(nullptr), m_titleFont(nullptr), m_levelNameFont(nullptr), m_bestTimeFont(nullptr),
	  m_listener(nullptr), m_pendingLevel(-1)
{
}

MSLevelSelectMenu::~MSLevelSelectMenu()
{
	// A page deleted without its exit still lets go of the touch pad and the scene.
	if (m_listener)
	{
		if (TouchPad* pad = Root::GetSingletonPtr()->GetTouchPad())
			pad->RemoveListener(m_listener->GetID());
		m_listener.reset();
	}
	m_pBackButton.reset();
	DeleteCards();
}

void MSLevelSelectMenu::DeleteCards()
{
	for (std::unique_ptr<Card>& card : m_cards)
		card.reset();
}

void MSLevelSelectMenu::Enter(bool)
{
	if (!m_listener)
	{
		m_listener = std::make_unique<LevelSelectMenuTouchEventListener>(this);
		if (TouchPad* pad = Root::GetSingletonPtr()->GetTouchPad())
			pad->AddListener(m_listener.get());
	}

	// The level names and best times keep the language's own font, so Japanese names draw.
	FontManager* fonts = Singleton<FontManager>::GetSingletonPtr();
	m_titleFont = LangMgr::IsJapanese() ? fonts->GetFontEn(static_cast<FontManager::FontType>(0))
										: fonts->GetFont(static_cast<FontManager::FontType>(0));
	m_levelNameFont = fonts->GetFont(static_cast<FontManager::FontType>(1));
	m_bestTimeFont = m_levelNameFont;

	EnsureBackButton(m_pBackButton);

	if (scene::ISceneManager* smgr = Scene())
		smgr->getRootSceneNode()->setPosition(core::vector3df(0.0f, 0.0f, 0.0f));

	// Card 0 in the middle, cards 1 to 3 on the right, the rest hidden beyond the right end.
	for (int i = 0; i < CARD_COUNT; ++i)
	{
		if (!m_cards[i])
			m_cards[i] = std::make_unique<Card>();
		m_cards[i]->Init(i, i + MIDDLE_SLOT);
	}
	// Which cards the saved game opens, by their levels.
	std::string open, locked;
	for (int i = 0; i < CARD_COUNT; ++i)
		(IsCardUnlocked(i) ? open : locked) += " " + std::to_string(level_id[i]);
	level_trace("level select: cards open for levels%s; locked:%s\n", open.empty() ? " none" : open.c_str(),
		locked.empty() ? " none" : locked.c_str());
	m_pendingLevel = -1;
	m_pTitle = menu::Text(kTitleText);
	sEnterMenuExit = false;
}

void MSLevelSelectMenu::Exit()
{
	sEnterMenuExit = true;
	m_pBackButton.reset();
	if (m_listener)
	{
		if (TouchPad* pad = Root::GetSingletonPtr()->GetTouchPad())
			pad->RemoveListener(m_listener->GetID());
		m_listener.reset();
	}
	DeleteCards();
	// The mask texture is the driver's, which forgets its textures once the menu is left: the
	// next page loads it again rather than keep a pointer to a freed picture.
	mMask = nullptr;
}

void MSLevelSelectMenu::Update()
{
	if (m_pendingLevel >= 0)
	{
		prepare_level_start(m_pendingLevel);
		// The main menu and this page go at the end of the frame; nothing of the page is used
		// after this request.
		m_pendingLevel = -1;
		GSManager::GetSingletonPtr()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
		return;
	}
	if (scene::ISceneManager* smgr = Scene())
		smgr->update(scene::SCENE_TIME_FROM_TIMER, false);
	const float dt = menu::FrameStep();
	for (const std::unique_ptr<Card>& card : m_cards)
		if (card)
			card->Update(dt);
	UpdateBackButton(m_pBackButton.get(), false);
}

bool MSLevelSelectMenu::AreAllCardsReady() const
{
	for (const std::unique_ptr<Card>& card : m_cards)
		if (card && card->m_moving)
			return false;
	return true;
}

const MSLevelSelectMenu::Card* MSLevelSelectMenu::MiddleCard() const
{
	for (const std::unique_ptr<Card>& card : m_cards)
		if (card && card->m_slot == MIDDLE_SLOT)
			return card.get();
	return nullptr;
}

void MSLevelSelectMenu::MoveAllBy(int shift)
{
	for (const std::unique_ptr<Card>& card : m_cards)
		if (card)
			card->m_targetSlot = card->m_slot + shift;
	for (const std::unique_ptr<Card>& card : m_cards)
		if (card)
			card->StartMoving();
}

void MSLevelSelectMenu::OnDrag(int n)
{
	if (n > 0)
		OnDragRightward(n);
	else if (n < 0)
		OnDragLeftward(-n);
}

void MSLevelSelectMenu::OnDragRightward(int n)
{
	if (n == 0)
		return;
	menu::PlaySound("SFX/BROWSELEVEL");
	if (!m_cards[0] || m_cards[0]->m_slot == MIDDLE_SLOT || !AreAllCardsReady())
		return;
	int shift = n;
	if (m_cards[0]->m_slot + n > MIDDLE_SLOT)
		shift = MIDDLE_SLOT - m_cards[0]->m_slot;
	MoveAllBy(shift);
}

void MSLevelSelectMenu::OnDragLeftward(int n)
{
	if (n == 0)
		return;
	menu::PlaySound("SFX/BROWSELEVEL");
	Card* last = m_cards[CARD_COUNT - 1].get();
	if (!last || last->m_slot == MIDDLE_SLOT || !AreAllCardsReady())
		return;
	int shift = n;
	if (last->m_slot - n < MIDDLE_SLOT)
		shift = last->m_slot - MIDDLE_SLOT;
	MoveAllBy(-shift);
}

void MSLevelSelectMenu::OnClick(int x, int y)
{
	if (sEnterMenuExit || !m_pBackButton)
		return;
	if (x >= 0 && x <= 70 && y >= 250 && y <= 319)
	{
		m_pBackButton->OnClick();
		return;
	}
	if (!AreAllCardsReady() || y < 45 || y > 215)
		return;

	int slot = 6;
	if (x < 35)
		slot = 0;
	else if (x < 75)
		slot = 1;
	else if (x < 135)
		slot = 2;
	else if (x < 345)
		slot = 3;
	else if (x < 405)
		slot = 4;
	else if (x < 445)
		slot = 5;

	for (const std::unique_ptr<Card>& card : m_cards)
	{
		if (!card || card->m_slot != slot)
			continue;
		if (slot == MIDDLE_SLOT)
		{
			// A locked middle card starts nothing and moves nothing.
			if (!card->m_locked)
				m_pendingLevel = level_id[card->m_index];
		}
		else
			MoveAllBy(MIDDLE_SLOT - slot);
		return;
	}
}

void MSLevelSelectMenu::Draw(const CMenuStateMachine*) const
{
	if (!g_gsMainMenu)
		return;
	const GSMainMenu* state = g_gsMainMenu;

	GFX_StartUIRender();
	if (state->m_pBackground)
		state->m_pBackground->PaintFrame(1, 0.0f, 0.0f, 0);
	if (state->m_pMenuFrame)
		state->m_pMenuFrame->PaintFrame(18, 0.0f, 0.0f, 0);

	if (Font* font = m_titleFont)
	{
		const u32 colour = font->GetFontColor();
		const float scale = font->GetScale();
		font->SetFontColor(kTitleColour);
		const wchar_t* title = m_pTitle ? m_pTitle : menu::Text(kTitleText);
		if (title)
			font->DrawText(title, static_cast<float>(MM_OPTION_TITLE_X), static_cast<float>(MM_OPTION_TITLE_Y), Font::ALIGN_LEFT);
		font->SetFontColor(colour);
		font->SetScale(scale);
	}
	if (m_pBackButton)
		m_pBackButton->Draw(false);

	const Card* middle = MiddleCard();
	const int level = middle ? level_id[middle->m_index] : 0;
	if (m_levelNameFont)
		if (const wchar_t* name = Game::GetLevelMenuTitle(level))
		{
			// The name's last line stands where a one-line name does, above the middle card: a
			// name of two lines starts a line higher.
			int lines = 1, width = 0, height = 0;
			for (const wchar_t* c = name; *c; ++c)
				lines += *c == L'#' && c[1] ? 1 : 0;
			m_levelNameFont->GetLinesWidthHeight(name, width, height);
			const float y = 120.0f - static_cast<float>(height - height / lines);
			m_levelNameFont->DrawText(name, 640.0f, y, Font::ALIGN_CENTER);
		}
	if (m_bestTimeFont)
	{
		wchar_t line[256];
		FormatLevelBestTime(Game::GetLevelBestTime(Game::GetMainLevelIdByLevel(level)), line, 256);
		m_bestTimeFont->DrawText(line, SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 2.0f + 180.0f, Font::ALIGN_CENTER);
	}
	GFX_EndUIRender();

	// The cards: a perspective camera on +z looking at the origin, far enough that a card at
	// depth 0 shows at the interface space's scale.
	scene::ISceneManager* smgr = Scene();
	scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr;
	if (!camera)
		return;
	const core::vector3df oldPosition = camera->getPosition();
	const core::vector3df oldTarget = camera->getTarget();
	const f32 oldFov = camera->getFOV();
	const f32 oldAspect = camera->getAspectRatio();

	const f32 fov = 0.4712389f;
	const f32 focal = static_cast<f32>((SCREEN_HEIGHT / 2.0) / std::tan(fov / 2.0));
	camera->setProjectionMatrix(core::matrix4(), false);
	// The aspect of the frame buffer as the driver sees it (a turned screen turns the view back).
	const core::dimension2d<s32>& screen = smgr->getVideoDriver()->getScreenSize();
	if (screen.Width > 0 && screen.Height > 0)
		camera->setAspectRatio(static_cast<f32>(screen.Width) / static_cast<f32>(screen.Height));
	camera->setFOV(fov);
	camera->setPosition(core::vector3df(0.0f, 0.0f, focal));
	camera->setTarget(core::vector3df(0.0f, 0.0f, 0.0f));
	camera->updateAbsolutePosition();
	smgr->drawAll();

	// The camera as it was found; the next interface pass sets its own projection.
	camera->setPosition(oldPosition);
	camera->setTarget(oldTarget);
	camera->setAspectRatio(oldAspect);
	camera->setFOV(oldFov);
	camera->updateAbsolutePosition();
}
