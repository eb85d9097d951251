#pragma once

// Picking a photo, in place of the phone's photo library: while it shows, the client's screens
// are hidden and the picker fills the screen with one picture of the pictures folder at a time.
// The arrows page through the folder, OK takes the picture shown and Back closes without one.

#include "CTSLiveTouchpad.h"
#include "PlatformPictures.h"
#include "TSLiveMenu.h"

#include <memory>
#include <string>
#include <vector>

namespace tslive
{

class CGLImage;
class TSLiveStateHandler;

class TSLivePhotoPicker
{
public:
	enum class Result
	{
		Open,
		Picked,
		Cancelled
	};

	//! The largest preview, in landscape pixels.
	static constexpr int kPreviewSide = 180;
	//! The buttons on the landscape screen.
	static constexpr _TouchRect kPrevious{10, 120, 60, 80};
	static constexpr _TouchRect kNext{410, 120, 60, 80};
	static constexpr _TouchRect kBack{10, 270, 110, 40};
	static constexpr _TouchRect kChoose{360, 270, 110, 40};

	//! Lists the pictures of folder.
	explicit TSLivePhotoPicker(const std::string& folder);
	~TSLivePhotoPicker();
	TSLivePhotoPicker(const TSLivePhotoPicker&) = delete;
	TSLivePhotoPicker& operator=(const TSLivePhotoPicker&) = delete;

	int Count() const { return static_cast<int>(m_names.size()); }
	int Current() const { return m_current; }
	//! The name of the picture shown; empty when the folder has none.
	std::string CurrentName() const;
	//! Pages forward or back, round the folder.
	void Next();
	void Previous();

	//! The frame's touch: a button acts when the finger lifts inside it. Picked leaves the chosen
	//! picture in GetPicked(); a picture that cannot be read stays shown with a message instead.
	Result HandleEvent(const _event& e);
	const PlatformPicture& GetPicked() const { return m_picked; }
	//! Why the last picture could not be read (empty when it could).
	const std::string& GetError() const { return m_error; }

	void Paint(TSLiveStateHandler* handler);

private:
	void ShowCurrent();
	bool Choose();

	std::string m_folder;
	std::vector<std::string> m_names;
	int m_current = 0;
	PlatformPicture m_picked;
	std::string m_error;
	// The preview of the picture shown, made when first painted.
	std::unique_ptr<CGLImage> m_preview;
	int m_previewW = 0, m_previewH = 0;
	bool m_previewMade = false;
	// Where the finger went down; a button acts only when it lifts in the same button.
	int m_pressX = -1, m_pressY = -1;
};

} // namespace tslive
