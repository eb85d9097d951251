/*
 * Runs one photo pick at a time and converts pictures to encoded bytes in newly allocated buffers.
 * The pick's state is shared at file level: ShowPhotoLibrary stores the caller's output pointers
 * and callback, UpdatePhotoLibrary feeds events to the picker, and EndPhotoLibrary closes it and
 * delivers the result. A non-null s_picker is what marks a pick as under way.
 */
#include "TSLiveUtil.h"
#include "PlatformLog.h"

#include "TSLivePhotoPicker.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace tslive
{

namespace
{

std::string s_folder;
std::unique_ptr<TSLivePhotoPicker> s_picker;
// These point at the caller's variables and are written only when the pick ends, so those
// variables must live until then.
unsigned char** s_buffer = nullptr;
int* s_length = nullptr;
void (*s_done)() = nullptr;

// Writes the outputs only on success; an empty encoding counts as a failure and leaves both
// untouched.
bool CopyToNewBuffer(const std::vector<std::uint8_t>& bytes, unsigned char** buffer, int* length)
{
	if (!buffer || !length || bytes.empty())
		return false;
	unsigned char* copy = new unsigned char[bytes.size()];
	std::memcpy(copy, bytes.data(), bytes.size());
	*buffer = copy;
	*length = static_cast<int>(bytes.size());
	return true;
}

} // namespace

void TSLiveUtil::SetPicturesFolder(const std::string& folder)
{
	s_folder = folder;
}

std::string TSLiveUtil::GetPicturesFolder()
{
	return s_folder.empty() ? Platform_PicturesFolder() : s_folder;
}

bool TSLiveUtil::ShowPhotoLibrary(unsigned char** buffer, int* length, void (*done)())
{
	const std::string folder = GetPicturesFolder();
	std::error_code ec;
	// The error_code overload makes a missing or unreadable folder give false where the other one
	// would throw.
	if (s_picker || !buffer || !length || !std::filesystem::is_directory(folder, ec))
		return false;
	s_buffer = buffer;
	s_length = length;
	s_done = done;
	s_picker.reset(new TSLivePhotoPicker(folder));
	return true;
}

bool TSLiveUtil::IsPhotoLibraryShowing()
{
	return s_picker != nullptr;
}

TSLivePhotoPicker* TSLiveUtil::GetPhotoPicker()
{
	return s_picker.get();
}

bool TSLiveUtil::UpdatePhotoLibrary(const _event& e)
{
	if (!s_picker)
		return false;
	switch (s_picker->HandleEvent(e))
	{
	case TSLivePhotoPicker::Result::Picked:
	{
		// Taken by value, because EndPhotoLibrary destroys the picker before it uses the picture.
		const PlatformPicture picked = s_picker->GetPicked();
		EndPhotoLibrary(&picked);
		break;
	}
	case TSLivePhotoPicker::Result::Cancelled:
		EndPhotoLibrary(nullptr);
		break;
	case TSLivePhotoPicker::Result::Open:
		break;
	}
	// Also true on the frame that closes the picker, so the touch that ended the pick is not
	// passed on to the screens.
	return true;
}

void TSLiveUtil::EndPhotoLibrary(const PlatformPicture* image)
{
	s_picker.reset();
	// The pointers are moved to locals and the shared state is cleared before done runs, so the
	// callback can open the library again without its new pick being wiped.
	unsigned char** buffer = s_buffer;
	int* length = s_length;
	void (*done)() = s_done;
	s_buffer = nullptr;
	s_length = nullptr;
	s_done = nullptr;
	if (!image || !buffer || !length)
		return;
	if (UIImageToPNGBuffer(ResizeImage(*image, kPickedSide, kPickedSide), buffer, length) && done)
		done();
}

// Overwrites *buffer without freeing it, so a caller that still owns an earlier buffer must
// release it first.
bool TSLiveUtil::UIImageToPNGBuffer(const PlatformPicture& image, unsigned char** buffer, int* length)
{
	std::vector<std::uint8_t> bytes;
	return Platform_EncodePNG(image, bytes) && CopyToNewBuffer(bytes, buffer, length);
}

bool TSLiveUtil::UIImageToJPEGBuffer(const PlatformPicture& image, unsigned char** buffer, int* length)
{
	std::vector<std::uint8_t> bytes;
	// Encoding comes before the delete, so a failed encoding leaves the caller's old buffer in
	// place. *buffer must be null or come from new[].
	if (!buffer || !length || !Platform_EncodeJPEG(image, 80, bytes))
		return false;
	delete[] *buffer;
	*buffer = nullptr;
	return CopyToNewBuffer(bytes, buffer, length);
}

PlatformPicture TSLiveUtil::ResizeImage(const PlatformPicture& image, int width, int height)
{
	PlatformPicture result = Platform_ScalePicture(image, width, height);
	Platform_Log(PlatformLogLevel::Information, "return copy image size = %d x %d", result.width, result.height);
	return result;
}

} // namespace tslive
