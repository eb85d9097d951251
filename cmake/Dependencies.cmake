# System packages (scripts/install-deps.sh installs them).

find_package(PkgConfig REQUIRED)
# Threads::Threads for the layers that start threads; found here, at the top, so that every folder
# sees the target (the link checks of the layers are made in Classes/).
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
# Found here, at the top, so every layer's link check sees the target (the platform links it).
find_package(Threads REQUIRED)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# A window on an X11 display is presented through shared-memory images (Platform/PlatformX11Picture.h).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(XEXT REQUIRED IMPORTED_TARGET xext)
pkg_check_modules(GLES1 REQUIRED IMPORTED_TARGET glesv1_cm)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# The community client's chat: XMPP, over STARTTLS on GnuTLS.
pkg_check_modules(GLOOX REQUIRED IMPORTED_TARGET gloox)
pkg_check_modules(GNUTLS REQUIRED IMPORTED_TARGET gnutls)
# The community client's password store: the desktop's secret service over D-Bus.
pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
find_package(pugixml REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# The bundle generator draws the Japanese font's glyphs from a system font through FreeType.
find_package(Freetype REQUIRED)
# Box2D 2.4: the level's contact detection (Src/Game/Physics).
find_package(box2d REQUIRED)

# Header-only core templates of the engine package: included as <irrlicht/...>, never linked.
find_path(IRR_CORE_INCLUDE_DIR irrlicht/irrArray.h REQUIRED)
add_library(irr_core_templates INTERFACE)
target_include_directories(irr_core_templates SYSTEM INTERFACE "${IRR_CORE_INCLUDE_DIR}")

if(MW_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
