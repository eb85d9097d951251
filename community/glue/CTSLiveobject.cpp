/*
 * Runs the community client inside the game's process: it prepares folders, saved files and hooks
 * once, then creates, drives and deletes one client at a time through an owned pointer that is
 * null between visits. A visit goes createTSLive, then update each frame, until isTerminal turns
 * true and the owner calls removeTSLive; update never deletes the client itself. Touches and the
 * back key also need the running flag, which startRun and stopRun set independently of the
 * client's lifetime, while update ignores it. Creation and removal change OpenGL state, so both
 * need the game's context current.
 */
#include "CTSLiveobject.h"

#include "CTSLive.h"
#include "DebugFlags.h"
#include "LangMgr.h"
#include "PlatformFiles.h"
#include "TSLPlatform.h"
#include "TSLivePasswordStore.h"
#include "TSLivePlayerServices.h"
#include "TSLiveSaveFiles.h"
#include "TSLiveStateChatInvitation.h"
#include "TSLiveStateFriends.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr std::size_t kMaxConfigBytes = 64 * 1024;
constexpr std::size_t kMaxKey = 31;
constexpr std::size_t kMaxValue = 255;

std::string TrimLeft(const std::string& s)
{
	// Skips spaces and tabs only; a string of nothing else gives an empty one.
	std::size_t i = 0;
	while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
		++i;
	return s.substr(i);
}
} // namespace

CTSLiveobject::CTSLiveobject(const std::string& resourceFolder, const std::string& documentsFolder)
{
	// The folders come first because the later steps look for files: the password store's Start,
	// for one, returns without doing anything while it has no key file path.
	tslive::TSLSetResourcePath(resourceFolder);
	tslive::TSLSetDocumentsPath(documentsFolder);
	tslive::RemoveUnfinishedWrites();
	// The remembered name and password are the sign-in screen's business: the glue keeps neither,
	// but starts the password store with the game, so a change the secret service missed in an
	// earlier run reaches it now, whether or not the player signs in.
	tslive::TSLivePasswordStore::Start();
	LoadConfig();
	CommunityHost::Install(this);
	tslive::TSLiveStateChatInvitation::s_startGame = &CTSLiveobject::AutoStartGame;
	tslive::TSLiveStateFriends::s_autoStartGame = &CTSLiveobject::AutoStartGame;
}

CTSLiveobject::~CTSLiveobject()
{
	removeTSLive();
	// Each hook is cleared only if it still points here, so one that someone else has installed
	// since stays in place.
	if (CommunityHost::Get() == this)
		CommunityHost::Install(nullptr);
	if (tslive::TSLiveStateChatInvitation::s_startGame == &CTSLiveobject::AutoStartGame)
		tslive::TSLiveStateChatInvitation::s_startGame = nullptr;
	if (tslive::TSLiveStateFriends::s_autoStartGame == &CTSLiveobject::AutoStartGame)
		tslive::TSLiveStateFriends::s_autoStartGame = nullptr;
}

int CTSLiveobject::ReadGGI(const std::string& text)
{
	int ggi = 0;
	std::size_t start = 0;
	// The last line ends at text.size(), so start becomes size + 1 and the loop stops even without
	// a final newline.
	while (start <= text.size())
	{
		std::size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		std::string line = text.substr(start, end - start);
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		// An empty line ends the parsing: in "A:1", a blank line, "GGI:5", the id stays 0.
		if (line.empty())
			break;
		const std::size_t colon = line.find(':');
		if (colon != std::string::npos)
		{
			// Blanks before the key are dropped but not those after it: "  GGI: 1234" gives 1234,
			// while "GGI :1234" does not match. If the key is repeated, the last one wins.
			const std::string key = TrimLeft(line.substr(0, colon)).substr(0, kMaxKey);
			const std::string value = TrimLeft(line.substr(colon + 1)).substr(0, kMaxValue);
			if (key == "GGI")
				ggi = std::atoi(value.c_str());
		}
		start = end + 1;
	}
	return ggi;
}

void CTSLiveobject::LoadConfig()
{
	std::string path, text, error;
	if (!tslive::TSLGetConfigFilePath(path, "oconf.bar") || !Platform_ReadFile(path, kMaxConfigBytes, text, error, true))
		return;
	m_ggi = ReadGGI(text);
}

int CTSLiveobject::ClientLanguage(int gameLanguage)
{
	switch (gameLanguage)
	{
	case LangMgr::LANG_FR: return 3;
	case LangMgr::LANG_IT: return 4;
	case LangMgr::LANG_DE: return 2;
	case LangMgr::LANG_ES: return 5;
	case LangMgr::LANG_JP: return 1;
	default: return 0;
	}
}

bool CTSLiveobject::isTerminal() const
{
	return m_pTSLive && m_pTSLive->IsTerminated();
}

void CTSLiveobject::createTSLive(void* application, void* window, void* view, int language, char* device)
{
	// A second call while a client exists changes nothing, so the color array is disabled once per
	// client and removeTSLive's enable balances it.
	if (m_pTSLive)
		return;
	// The screens reach the player services that "oconf.bar" names.
	if (!tslive::TSLiveState::s_makeServices)
		tslive::TSLiveState::s_makeServices = &tslive::TSLivePlayerServices::Make;
	m_pTSLive = new tslive::CTSLive(application, window, view, language, device, false);
	m_pTSLive->SetInviteToPlay(false);
	glDisableClientState(GL_COLOR_ARRAY);
	// Replaces the language passed to the constructor, which is not mapped, with the game's
	// current one in the client's numbering.
	m_pTSLive->SetLanguage(ClientLanguage(LangMgr::GetLangId()));
	level_trace("community: client created\n");
}

void CTSLiveobject::SetOrientation(bool landscapeRight)
{
	if (m_pTSLive)
		m_pTSLive->SetOrientation(landscapeRight ? 1 : 0);
}

void CTSLiveobject::update()
{
	if (!m_pTSLive)
		return;
	// Cleared even after the client has finished, so the frames until its removal are black.
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	if (!m_pTSLive->IsTerminated())
	{
		m_pTSLive->Update();
		TraceScreen();
	}
}

void CTSLiveobject::TraceScreen()
{
	tslive::TSLiveState* top = m_pTSLive->GetCurState();
	if (!top)
		return;
	const tslive::TSLiveServices* services = tslive::TSLiveState::m_services;
	const bool busy = top->IsProcess() || (services && services->IsBusy());
	char line[128];
	const int shown = top->GetShownCount();
	std::snprintf(line, sizeof(line), "screen %d, page %d, depth %d%s%s, %s", top->State(), top->GetSubState(),
		m_pTSLive->GetStackCount(), shown >= 0 ? ", lines " : "", shown >= 0 ? std::to_string(shown).c_str() : "",
		busy ? "busy" : "ready");
	if (m_tracedScreen == line)
		return;
	m_tracedScreen = line;
	level_trace("community: %s\n", line);
}

void CTSLiveobject::removeTSLive()
{
	if (!m_pTSLive)
		return;
	delete m_pTSLive;
	m_pTSLive = nullptr;
	// Forgotten so that the next client's first screen is traced even if its line is the same.
	m_tracedScreen.clear();
	glEnableClientState(GL_COLOR_ARRAY);
	level_trace("community: client removed, %d screens left\n", tslive::TSLiveState::m_instanceCount);
}

void CTSLiveobject::Touch(float x, float y, bool pressed)
{
	if (m_pTSLive && m_bRunning)
		m_pTSLive->handleTouch(x, y, pressed);
}

bool CTSLiveobject::backKey()
{
	// A finished client that is not yet removed leaves the key to the game too.
	if (!m_pTSLive || !m_bRunning || m_pTSLive->IsTerminated())
		return false;
	m_pTSLive->handleBackKey();
	return true;
}

void CTSLiveobject::NotifyTrophy(int id)
{
	tslive::NotifyTrophy(id);
}

void CTSLiveobject::AutoStartGame(int mode, const char* name)
{
	// Mode 2 is an accepted invitation from another player; 1 and 3 the player's own invitation of
	// a friend from the friends screen.
	if (mode == 2)
		level_trace("community: invitation to play from %s accepted (mode %d)\n", name ? name : "", mode);
	else
		level_trace("community: invitation to play sent to %s (mode %d)\n", name ? name : "", mode);
}
