// The window's own icon on a real X display: a private Xvfb server, the window opened there as the
// program opens it, and its _NET_WM_ICON property read back, which window lists and task switchers
// show. Without an icon file the window has none (the desktop shows a generic one).

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SavedValues.h"
#include "TestSupport.h"
#include "ShellOptions.h"

#include "PlatformPictures.h"
#include "PlatformWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{

// An Xvfb server on a display number of its own choosing (it names it on a pipe once it listens),
// ended with the test.
class PrivateXServer
{
public:
	~PrivateXServer()
	{
		if (m_pid > 0)
		{
			kill(m_pid, SIGTERM);
			waitpid(m_pid, nullptr, 0);
		}
	}

	bool Start(std::string& error)
	{
		int fds[2];
		if (pipe(fds) != 0)
		{
			error = "no pipe";
			return false;
		}
		fcntl(fds[0], F_SETFD, FD_CLOEXEC);
		const std::string writeEnd = std::to_string(fds[1]);
		// -noreset: the server would start over when its last client leaves, refusing the next
		// window for a moment.
		m_pid = mwtest::StartServerProcess(
			{"Xvfb", "-displayfd", writeEnd, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"}, "", false,
			fds[1]);
		close(fds[1]);
		if (m_pid < 0)
		{
			m_pid = 0;
			close(fds[0]);
			error = "Xvfb cannot be started (the package xvfb installs it)";
			return false;
		}
		std::string number;
		pollfd wait = {fds[0], POLLIN, 0};
		char c = 0;
		while (poll(&wait, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
			number += c;
		close(fds[0]);
		if (number.empty() || c != '\n')
		{
			error = "Xvfb named no display";
			return false;
		}
		m_display = ":" + number;
		return true;
	}

	const std::string& Display() const { return m_display; }

private:
	pid_t m_pid = 0;
	std::string m_display;
};

// The window's _NET_WM_ICON: width, height, then a pixel a value (A, R, G, B from the high byte
// down); empty when the window has none.
std::vector<unsigned long> WindowIconProperty()
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(Platform_GetNativeWindow()), &info) ||
		info.subsystem != SDL_SYSWM_X11)
	{
		ADD_FAILURE() << "the window is no X11 window";
		return {};
	}
	::Display* display = info.info.x11.display;
	const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long after = 0;
	unsigned char* data = nullptr;
	std::vector<unsigned long> values;
	if (XGetWindowProperty(display, info.info.x11.window, icon, 0, LONG_MAX / 4, False, XA_CARDINAL, &type, &format,
			&count, &after, &data) == Success &&
		type == XA_CARDINAL && format == 32)
	{
		// Xlib hands 32-bit values back as longs.
		const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
		values.assign(longs, longs + count);
	}
	if (data)
		XFree(data);
	return values;
}

} // namespace

TEST(WindowIcon, TheWindowOnAnXDisplayCarriesTheProgramsIcon)
{
	PrivateXServer server;
	std::string error;
	ASSERT_TRUE(server.Start(error)) << error;
	mwtest::SavedValues environment;
	environment.KeepEnvironment("DISPLAY").KeepEnvironment("WAYLAND_DISPLAY").KeepEnvironment("SDL_VIDEODRIVER");
	setenv("DISPLAY", server.Display().c_str(), 1);
	unsetenv("WAYLAND_DISPLAY");
	setenv("SDL_VIDEODRIVER", "x11", 1);

	const std::string iconFile = FindIconFile(MW_MARROWICK_PATH);
	ASSERT_FALSE(iconFile.empty()) << "the build draws the icon beside the program";
	PlatformPicture icon;
	ASSERT_TRUE(Platform_LoadPicture(iconFile, icon, error)) << error;

	const struct
	{
		const char* what;
		std::string file;
		bool shown;
	} cases[] = {
		{"without an icon file", "", false},
		{"with an icon file that is no picture", MW_MARROWICK_PATH, false},
		{"with the program's icon", iconFile, true},
	};
	for (const auto& c : cases)
	{
		PlatformWindowSettings settings;
		settings.iconFile = c.file;
		ASSERT_TRUE(Platform_OpenWindow(settings, error)) << c.what << ": " << error;
		ASSERT_FALSE(Platform_IsHeadless()) << c.what;
		const std::vector<unsigned long> property = WindowIconProperty();
		Platform_CloseWindow();
		if (!c.shown)
		{
			EXPECT_TRUE(property.empty()) << c.what;
			continue;
		}
		ASSERT_EQ(property.size(), 2u + static_cast<size_t>(icon.width) * icon.height) << c.what;
		EXPECT_EQ(property[0], static_cast<unsigned long>(icon.width));
		EXPECT_EQ(property[1], static_cast<unsigned long>(icon.height));
		size_t differing = 0;
		for (size_t i = 0; i < static_cast<size_t>(icon.width) * icon.height; ++i)
		{
			const std::uint8_t* p = &icon.rgba[i * 4];
			const unsigned long argb = (static_cast<unsigned long>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
			differing += (property[2 + i] & 0xFFFFFFFFul) != argb;
		}
		EXPECT_EQ(differing, 0u) << "pixels of the window's icon that differ from the icon file's";
	}
	environment.Restore();
}
