#include "PlatformWindow.h"
#include "PlatformTextEntry.h"
#include "PlatformX11Picture.h"

#include "PlatformGLES.h"
#include "PlatformKeys.h"
#include "PlatformLog.h"
#include "PlatformPictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#if defined(MW_SANITIZED)
#include <dlfcn.h>
#include <link.h>
#endif

namespace
{
SDL_Window* s_window = nullptr;
SDL_GLContext s_gameContext = nullptr;
SDL_GLContext s_presentContext = nullptr;
bool s_directPicture = true; // present without GL where the display allows (PlatformX11Picture.h)
bool s_headless = false;
unsigned long s_picturesShown = 0;

// Fingers by SDL's (touch device, finger) pair, each with the pointer id it was given.
std::map<std::pair<SDL_TouchID, SDL_FingerID>, long> s_fingers;
std::map<SDL_JoystickID, SDL_GameController*> s_controllers;

constexpr long kMousePointerId = 1;
constexpr long kFirstFingerId = 2;

bool WantsHeadless(const PlatformWindowSettings& settings)
{
	if (settings.headless)
		return true;
	const char* display = std::getenv("DISPLAY");
	const char* wayland = std::getenv("WAYLAND_DISPLAY");
	return (!display || !*display) && (!wayland || !*wayland);
}

void SetContextAttributes()
{
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
	SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
	// The game draws into its own framebuffer with its own depth buffer; the window only
	// shows the picture.
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

#if defined(MW_SANITIZED)
// Mesa unloads its driver modules at shut-down and leaves a few blocks behind that the leak
// checker then cannot attribute. Keeping every loaded module in memory until the process ends
// lets it see those blocks for what they are.
int PinModule(dl_phdr_info* info, size_t, void*)
{
	if (info->dlpi_name && info->dlpi_name[0])
		dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
	return 0;
}
#endif

// The presenting context's fixed state: one textured quad, nothing else.
void SetUpPresentState()
{
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_LIGHTING);
	glDisable(GL_BLEND);
	glDisable(GL_CULL_FACE);
	glDisable(GL_ALPHA_TEST);
	glEnable(GL_TEXTURE_2D);
	glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glEnableClientState(GL_VERTEX_ARRAY);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

long TakeFingerId()
{
	std::set<long> used;
	for (const auto& finger : s_fingers)
		used.insert(finger.second);
	long id = kFirstFingerId;
	while (used.count(id))
		++id;
	return id;
}

ControllerButton ButtonOf(Uint8 button)
{
	switch (button)
	{
	case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
	case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
	case SDL_CONTROLLER_BUTTON_X: return ControllerButton::X;
	case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::Y;
	case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::Back;
	case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
	case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::DPadUp;
	case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::DPadDown;
	case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::DPadLeft;
	case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::DPadRight;
	default: return ControllerButton::Other;
	}
}

// The character a key types, for the engine's key events: printable ASCII only.
wchar_t CharacterOf(const SDL_Keysym& keysym)
{
	const SDL_Keycode sym = keysym.sym;
	if (sym < 32 || sym > 126)
		return 0;
	if ((keysym.mod & KMOD_SHIFT) && sym >= 'a' && sym <= 'z')
		return static_cast<wchar_t>(sym - 'a' + 'A');
	return static_cast<wchar_t>(sym);
}

// F11 and Alt+Return switch full screen on and off, whatever else is going on.
bool IsFullscreenKey(const SDL_KeyboardEvent& key)
{
	const SDL_Keycode k = key.keysym.sym;
	const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
	return k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER));
}

// Turns one SDL event into ours; false for events the game does not use.
bool Translate(const SDL_Event& e, PlatformEvent& out)
{
	out = PlatformEvent();
	switch (e.type)
	{
	case SDL_QUIT:
		out.type = PlatformEventType::Quit;
		return true;
	case SDL_WINDOWEVENT:
		switch (e.window.event)
		{
		case SDL_WINDOWEVENT_CLOSE: out.type = PlatformEventType::Quit; return true;
		case SDL_WINDOWEVENT_FOCUS_LOST: out.type = PlatformEventType::FocusLost; return true;
		case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = PlatformEventType::FocusGained; return true;
		case SDL_WINDOWEVENT_SIZE_CHANGED: out.type = PlatformEventType::Resized; return true;
		default: return false;
		}
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
		if (e.button.which == SDL_TOUCH_MOUSEID ||
			(e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT))
			return false;
		out.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::PointerDown : PlatformEventType::PointerUp;
		out.rightButton = e.button.button == SDL_BUTTON_RIGHT;
		out.pointerId = kMousePointerId;
		out.x = static_cast<float>(e.button.x);
		out.y = static_cast<float>(e.button.y);
		out.tapCount = e.button.clicks;
		return true;
	case SDL_MOUSEMOTION:
		if (e.motion.which == SDL_TOUCH_MOUSEID)
			return false;
		out.type = PlatformEventType::PointerMove;
		out.hover = !(e.motion.state & SDL_BUTTON_LMASK);
		out.pointerId = kMousePointerId;
		out.x = static_cast<float>(e.motion.x);
		out.y = static_cast<float>(e.motion.y);
		out.tapCount = 1;
		return true;
	case SDL_FINGERDOWN:
	case SDL_FINGERMOTION:
	case SDL_FINGERUP:
	{
		const auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
		auto it = s_fingers.find(key);
		if (e.type == SDL_FINGERDOWN)
		{
			if (it == s_fingers.end())
				it = s_fingers.emplace(key, TakeFingerId()).first;
			out.type = PlatformEventType::PointerDown;
		}
		else if (it == s_fingers.end())
			return false; // a finger that went down before the window had it
		else
			out.type = e.type == SDL_FINGERUP ? PlatformEventType::PointerUp : PlatformEventType::PointerMove;
		int w = 0, h = 0;
		Platform_GetWindowSize(&w, &h);
		out.pointerId = it->second;
		out.x = e.tfinger.x * static_cast<float>(w);
		out.y = e.tfinger.y * static_cast<float>(h);
		out.tapCount = 1;
		if (e.type == SDL_FINGERUP)
			s_fingers.erase(it);
		return true;
	}
	case SDL_TEXTINPUT:
		Platform_TextEntryTakesText(e.text.text);
		return false;
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		if (IsFullscreenKey(e.key))
		{
			out.type = PlatformEventType::ToggleFullscreen;
			return e.type == SDL_KEYDOWN && !e.key.repeat;
		}
	{
		// While a text entry is being typed in, its keys are its own.
		const SDL_Keycode k = e.key.keysym.sym;
		const PlatformTextKey what = k == SDLK_RETURN || k == SDLK_KP_ENTER ? PlatformTextKey::Return
			: k == SDLK_ESCAPE                                              ? PlatformTextKey::Escape
			: k == SDLK_BACKSPACE                                           ? PlatformTextKey::Backspace
																			: PlatformTextKey::Other;
		if (Platform_TextEntryTakesKeyEvent(k, what, e.type == SDL_KEYDOWN, e.key.repeat != 0))
			return false;
		out.key = Platform_EngineKeyOfSDLKey(k);
		if (out.key == irr::KEY_KEY_CODES_COUNT)
			return false;
		out.type = e.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
		out.character = CharacterOf(e.key.keysym);
		out.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
		out.control = (e.key.keysym.mod & KMOD_CTRL) != 0;
		out.repeat = e.key.repeat != 0;
		return true;
	}
	case SDL_CONTROLLERDEVICEADDED:
		if (SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which))
		{
			const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
			if (s_controllers.count(id))
				SDL_GameControllerClose(controller); // already open: SDL hands out one more reference
			else
				s_controllers[id] = controller;
		}
		return false;
	case SDL_CONTROLLERDEVICEREMOVED:
	{
		auto it = s_controllers.find(e.cdevice.which);
		if (it != s_controllers.end())
		{
			SDL_GameControllerClose(it->second);
			s_controllers.erase(it);
		}
		return false;
	}
	case SDL_CONTROLLERBUTTONDOWN:
	case SDL_CONTROLLERBUTTONUP:
		out.type = e.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEventType::ControllerButtonDown
		                                              : PlatformEventType::ControllerButtonUp;
		out.controller = e.cbutton.which;
		out.button = ButtonOf(e.cbutton.button);
		return out.button != ControllerButton::Other;
	case SDL_CONTROLLERAXISMOTION:
		out.type = PlatformEventType::ControllerAxis;
		out.controller = e.caxis.which;
		out.axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX
			? ControllerAxis::LeftX
			: (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? ControllerAxis::LeftY : ControllerAxis::Other);
		out.value = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
		return out.axis != ControllerAxis::Other;
	default:
		return false;
	}
}

void DestroyEverything()
{
	for (auto& controller : s_controllers)
		SDL_GameControllerClose(controller.second);
	s_controllers.clear();
	s_fingers.clear();
	PlatformX11_Release();
	if (s_presentContext || s_gameContext)
		SDL_GL_MakeCurrent(s_window, nullptr);
	if (s_presentContext)
		SDL_GL_DeleteContext(s_presentContext);
	if (s_gameContext)
		SDL_GL_DeleteContext(s_gameContext);
	if (s_window)
		SDL_DestroyWindow(s_window);
	s_presentContext = nullptr;
	s_gameContext = nullptr;
	s_window = nullptr;
	SDL_Quit(); // also closes what SDL opened on its own (its message-bus connection)
}
// The window's icon from a picture file; the window keeps its own copy of the pixels.
void SetWindowIcon(const std::string& path)
{
	PlatformPicture icon;
	std::string error;
	if (!Platform_LoadPicture(path, icon, error))
	{
		Platform_Log(PlatformLogLevel::Warning, "the window's icon %s cannot be read (%s)", path.c_str(), error.c_str());
		return;
	}
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
		icon.width * 4, SDL_PIXELFORMAT_RGBA32);
	if (!surface)
	{
		Platform_Log(PlatformLogLevel::Warning, "the window's icon %s cannot be used (%s)", path.c_str(), SDL_GetError());
		return;
	}
	SDL_SetWindowIcon(s_window, surface);
	SDL_FreeSurface(surface);
}
} // namespace

bool Platform_OpenWindow(const PlatformWindowSettings& settings, std::string& error)
{
	if (s_window)
	{
		error = "the window is already open";
		return false;
	}
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
	SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
	SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
	if (WantsHeadless(settings))
		SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
	if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
	{
		error = std::string("cannot start the video: ") + SDL_GetError();
		return false;
	}
	const char* driver = SDL_GetCurrentVideoDriver();
	s_headless = driver && std::strcmp(driver, "offscreen") == 0;

	SetContextAttributes();
	Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
	if (s_headless)
		flags |= SDL_WINDOW_HIDDEN;
	else if (settings.fullscreen)
		flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
	s_window = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
		settings.height, flags);
	if (!s_window)
	{
		error = std::string("cannot open the window: ") + SDL_GetError();
		DestroyEverything();
		return false;
	}
	SDL_SetWindowMinimumSize(s_window, PHONE_VIEW_HEIGHT / 2, PHONE_VIEW_WIDTH / 2);
	if (!s_headless && !settings.iconFile.empty())
		SetWindowIcon(settings.iconFile);

	SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
	s_gameContext = SDL_GL_CreateContext(s_window);
	if (s_gameContext)
	{
		SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
		s_presentContext = SDL_GL_CreateContext(s_window); // current afterwards
		SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
	}
	if (!s_gameContext || !s_presentContext)
	{
		error = std::string("cannot make an OpenGL ES 1.1 context: ") + SDL_GetError();
		DestroyEverything();
		return false;
	}
	SDL_GL_SetSwapInterval(0); // the frame timer paces the frames, not the display
	s_picturesShown = 0;
	SetUpPresentState();

	if (!Platform_MakeGameContextCurrent() || !Platform_LoadFramebufferEntryPoints())
	{
		error = "the OpenGL ES context has no framebuffer objects";
		DestroyEverything();
		return false;
	}
#if defined(MW_SANITIZED)
	dl_iterate_phdr(PinModule, nullptr);
#endif
	return true;
}

void Platform_CloseWindow()
{
	if (!s_window)
		return;
	DestroyEverything();
}

bool Platform_IsWindowOpen()
{
	return s_window != nullptr;
}

bool Platform_IsHeadless()
{
	return s_headless;
}

namespace
{

// Characters of UTF-8 text: the bytes that do not continue a character.
std::size_t CharacterCount(const std::string& text, std::size_t from = 0, std::size_t to = std::string::npos)
{
	to = std::min(to, text.size());
	std::size_t count = 0;
	for (std::size_t i = from; i < to; ++i)
		count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
	return count;
}

// The byte length of the longest start of `word` that fits `columns` characters and ends with a
// '/'; 0 when none does.
std::size_t StartToSlash(const std::string& word, std::size_t columns)
{
	std::size_t end = 0, characters = 0, afterSlash = 0;
	while (end < word.size() && characters < columns)
	{
		++end;
		while (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80)
			++end;
		++characters;
		if (word[end - 1] == '/')
			afterSlash = end;
	}
	return afterSlash;
}

// The byte length of the start of a word longer than a line that goes on a line of its own: up
// to a '/' past the line's middle, else as many characters as fit.
std::size_t LineOfWord(const std::string& word, std::size_t columns)
{
	const std::size_t toSlash = StartToSlash(word, columns);
	if (toSlash > 0 && CharacterCount(word, 0, toSlash) >= columns / 2)
		return toSlash;
	std::size_t end = 0;
	for (std::size_t characters = 0; end < word.size() && characters < columns; ++characters)
	{
		++end;
		while (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80)
			++end;
	}
	return end;
}

// The part of the screen the window is on that windows may use; false when it is not known.
bool UsableScreen(SDL_Rect& bounds)
{
	const int display = s_window ? SDL_GetWindowDisplayIndex(s_window) : -1;
	return display >= 0 && SDL_GetDisplayUsableBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
}

// The widest text line a message box holds on the screen of the window: about ten pixels a
// character, at most 64 characters (a line the eye follows), at least 24.
std::size_t MessageBoxColumns()
{
	constexpr int kPixelsPerCharacter = 10, kMargins = 80;
	constexpr std::size_t kWidest = 64, kNarrowest = 24;
	SDL_Rect bounds;
	if (!UsableScreen(bounds) || bounds.w <= kMargins)
		return kWidest;
	const std::size_t fit = static_cast<std::size_t>((bounds.w - kMargins) / kPixelsPerCharacter);
	return std::max(kNarrowest, std::min(kWidest, fit));
}

// The window a message box is centred on: the game's, when the whole of it is on the screen;
// otherwise none, and the box is centred on the screen (over a window larger than the screen it
// would start off its edges).
SDL_Window* MessageBoxParent()
{
	SDL_Rect bounds, window;
	if (!UsableScreen(bounds))
		return s_window;
	SDL_GetWindowPosition(s_window, &window.x, &window.y);
	SDL_GetWindowSize(s_window, &window.w, &window.h);
	const bool inside = window.x >= bounds.x && window.y >= bounds.y && window.x + window.w <= bounds.x + bounds.w &&
		window.y + window.h <= bounds.y + bounds.h;
	return inside ? s_window : nullptr;
}

} // namespace

std::string Platform_WrapText(const std::string& text, std::size_t columns)
{
	columns = std::max<std::size_t>(columns, 1);
	std::string out;
	std::size_t lineStart = 0;
	while (lineStart <= text.size())
	{
		std::size_t lineEnd = text.find('\n', lineStart);
		if (lineEnd == std::string::npos)
			lineEnd = text.size();
		if (lineStart > 0)
			out += '\n';
		std::string current;
		auto flush = [&] {
			out += current + '\n';
			current.clear();
		};
		std::size_t wordStart = lineStart;
		while (wordStart < lineEnd)
		{
			std::size_t wordEnd = text.find(' ', wordStart);
			if (wordEnd == std::string::npos || wordEnd > lineEnd)
				wordEnd = lineEnd;
			std::string word = text.substr(wordStart, wordEnd - wordStart);
			wordStart = wordEnd + 1;
			if (word.empty())
				continue;
			// A word wider than a line (a file's path) is broken: its start ends the line begun
			// where it fits up to a '/', the rest goes on lines of its own.
			if (CharacterCount(word) > columns && !current.empty())
			{
				const std::size_t room = columns - std::min(columns, CharacterCount(current) + 1);
				const std::size_t cut = StartToSlash(word, room);
				if (CharacterCount(word, 0, cut) > 1) // a lone '/' does not end a line
				{
					current += " " + word.substr(0, cut);
					word.erase(0, cut);
				}
				flush();
			}
			while (CharacterCount(word) > columns)
			{
				const std::size_t cut = LineOfWord(word, columns);
				current = word.substr(0, cut);
				flush();
				word.erase(0, cut);
			}
			if (current.empty())
				current = word;
			else if (CharacterCount(current) + 1 + CharacterCount(word) <= columns)
				current += " " + word;
			else
			{
				flush();
				current = word;
			}
		}
		out += current;
		lineStart = lineEnd + 1;
	}
	return out;
}

void Platform_ShowError(const std::string& text)
{
	if (s_window && !s_headless)
		SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Marrowick", Platform_WrapText(text, MessageBoxColumns()).c_str(),
			MessageBoxParent());
}

void* Platform_GetNativeWindow()
{
	return s_window;
}

bool Platform_MakeGameContextCurrent()
{
	return s_window && s_gameContext && SDL_GL_MakeCurrent(s_window, s_gameContext) == 0;
}

void Platform_ClearCurrentContext()
{
	if (s_window)
		SDL_GL_MakeCurrent(s_window, nullptr);
}

bool Platform_IsGameContextCurrent()
{
	return s_gameContext && SDL_GL_GetCurrentContext() == s_gameContext;
}

bool Platform_SetFullscreen(bool on)
{
	if (!s_window)
		return false;
	return SDL_SetWindowFullscreen(s_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool Platform_IsFullscreen()
{
	return s_window && (SDL_GetWindowFlags(s_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Platform_GetWindowSize(int* width, int* height)
{
	*width = 0;
	*height = 0;
	if (s_window)
		SDL_GetWindowSize(s_window, width, height);
}

PictureRect Platform_GetPictureRect(int orientation)
{
	int w, h;
	Platform_GetWindowSize(&w, &h);
	return Platform_FitPicture(w, h, orientation);
}

void Platform_DrawPicture(unsigned texture, int orientation)
{
	if (!s_window || !s_presentContext)
		return;
	// What the game's context drew must be complete before the other context samples it.
	if (Platform_IsGameContextCurrent())
		glFlush();
	SDL_GL_MakeCurrent(s_window, s_presentContext);

	int windowW, windowH, drawW, drawH;
	Platform_GetWindowSize(&windowW, &windowH);
	SDL_GL_GetDrawableSize(s_window, &drawW, &drawH);
	glViewport(0, 0, drawW, drawH);
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	if (windowW <= 0 || windowH <= 0)
		return;

	// The picture rectangle in drawable pixels, GL's origin at the bottom.
	const PictureRect r = Platform_FitPicture(windowW, windowH, orientation);
	const float sx = static_cast<float>(drawW) / windowW;
	const float sy = static_cast<float>(drawH) / windowH;
	const int x0 = static_cast<int>(std::lround(r.x * sx));
	const int x1 = static_cast<int>(std::lround((r.x + r.width) * sx));
	const int y0 = static_cast<int>(std::lround(r.y * sy));
	const int y1 = static_cast<int>(std::lround((r.y + r.height) * sy));
	glViewport(x0, drawH - y1, x1 - x0, y1 - y0);

	int shownW, shownH;
	Platform_ShownSize(orientation, &shownW, &shownH);
	// A whole-number scale keeps the pixels sharp; any other is smoothed.
	const float scale = static_cast<float>(x1 - x0) / shownW;
	const bool whole = std::fabs(scale - std::round(scale)) < 1e-3f && scale >= 1.0f;
	glBindTexture(GL_TEXTURE_2D, texture);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, whole ? GL_NEAREST : GL_LINEAR);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, whole ? GL_NEAREST : GL_LINEAR);

	// A strip over the shown picture's corners: top left, bottom left, top right, bottom right.
	// Each corner samples the view point it shows; view rows run down from the phone's top while
	// texture rows run up from GL's first row.
	const float shownCorners[4][2] = {{0.0f, 0.0f},
		{0.0f, static_cast<float>(shownH)},
		{static_cast<float>(shownW), 0.0f},
		{static_cast<float>(shownW), static_cast<float>(shownH)}};
	const GLfloat positions[8] = {-1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, -1.0f};
	GLfloat texCoords[8];
	for (int i = 0; i < 4; ++i)
	{
		float vx, vy;
		Platform_ShownToView(orientation, shownCorners[i][0], shownCorners[i][1], &vx, &vy);
		texCoords[i * 2] = vx / PHONE_VIEW_WIDTH;
		texCoords[i * 2 + 1] = 1.0f - vy / PHONE_VIEW_HEIGHT;
	}
	glVertexPointer(2, GL_FLOAT, 0, positions);
	glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
	glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	glBindTexture(GL_TEXTURE_2D, 0);
}

void Platform_ShowPicture()
{
	if (!s_window)
		return;
	SDL_GL_SwapWindow(s_window);
	++s_picturesShown;
	Platform_MakeGameContextCurrent();
}

void Platform_PresentPicture(const PlatformFramebuffer& framebuffer, int orientation)
{
	if (!s_window)
		return;
	if (!s_headless && s_directPicture && PlatformX11_ShowPicture(s_window, framebuffer, orientation))
	{
		++s_picturesShown;
		return;
	}
	Platform_DrawPicture(framebuffer.colorTexture, orientation);
	Platform_ShowPicture();
}

void Platform_AllowDirectPicture(bool allow)
{
	s_directPicture = allow;
}

unsigned long Platform_GetPicturesShown()
{
	return s_picturesShown;
}

bool Platform_PollEvent(PlatformEvent& event)
{
	if (!s_window)
		return false;
	SDL_Event e;
	while (SDL_PollEvent(&e))
	{
		if (Translate(e, event))
			return true;
	}
	return false;
}
