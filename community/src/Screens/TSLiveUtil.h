#pragma once

// The photo library and picture conversions of the client. Showing the library hides the
// client's screens behind the picker (the root asks UpdatePhotoLibrary each frame); a picked
// picture is scaled to 64 x 64 and handed to the caller as PNG bytes, then its callback runs. A
// cancelled pick calls nothing.

#include "CTSLiveTouchpad.h"
#include "PlatformPictures.h"

#include <string>

namespace tslive
{

class TSLivePhotoPicker;
class TSLiveStateHandler;

class TSLiveUtil
{
public:
	//! The side a picked picture is scaled to.
	static constexpr int kPickedSide = 64;

	//! The folder the library shows; empty (the default) means the player's pictures folder.
	static void SetPicturesFolder(const std::string& folder);
	static std::string GetPicturesFolder();

	//! Shows the library. On a pick *buffer gets a new buffer (the caller frees it with
	//! delete[]) of *length PNG bytes and done is called. False, with nothing shown, when the
	//! folder does not open or a pick is already under way.
	static bool ShowPhotoLibrary(unsigned char** buffer, int* length, void (*done)());
	static bool IsPhotoLibraryShowing();
	static TSLivePhotoPicker* GetPhotoPicker();
	//! One client frame while the library shows: the picker takes the frame's touch and closes on
	//! a pick or Back. False when no library shows (the screens run as usual).
	static bool UpdatePhotoLibrary(const _event& e);
	//! Closes the library: with a picture it is scaled and handed over as above; null (a cancel)
	//! calls nothing.
	static void EndPhotoLibrary(const PlatformPicture* image);

	//! The picture as PNG bytes in a new buffer (delete[]).
	static bool UIImageToPNGBuffer(const PlatformPicture& image, unsigned char** buffer, int* length);
	//! The picture as JPEG bytes at quality 0.8 in a new buffer, freeing (delete[]) the one it
	//! replaces.
	static bool UIImageToJPEGBuffer(const PlatformPicture& image, unsigned char** buffer, int* length);
	//! The picture drawn at width x height; says the result's size on standard output.
	static PlatformPicture ResizeImage(const PlatformPicture& image, int width, int height);
};

} // namespace tslive
