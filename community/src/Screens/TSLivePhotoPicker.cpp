/*
 * Pages through the names read once at construction and turns a press and release pair into a
 * button action. Changing the page only drops the preview and the error; the next Paint loads the
 * new file, scales it and makes the preview image. Choose reads the file again, so the picked
 * picture is not the reduced preview. m_current indexes m_names and means something only while
 * that list is not empty.
 */
#include "TSLivePhotoPicker.h"

#include "CGLImage.h"
#include "CTSLiveFont.h"
#include "CTSLiveGraphics.h"
#include "TSLiveState.h"

#include <algorithm>

namespace tslive
{

namespace
{

constexpr int kTextFont = 4;

bool Inside(const _TouchRect& r, int x, int y)
{
	return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

void DrawLabel(TSLiveStateHandler* handler, const _TouchRect& r, const char* label)
{
	handler->DrawButton(r);
	if (CTSLiveFont* font = handler->GetFont(kTextFont))
		font->DrawString(handler->GetGraphics(), label, r.x + r.w / 2, r.y + r.h / 2, kAnchorHCenter | kAnchorVCenter);
}

} // namespace

TSLivePhotoPicker::TSLivePhotoPicker(const std::string& folder) : m_folder(folder), m_names(Platform_ListPictures(folder))
{
}

// Defined here because the header only declares CGLImage, and unique_ptr needs the full type to
// delete it.
TSLivePhotoPicker::~TSLivePhotoPicker() = default;

std::string TSLivePhotoPicker::CurrentName() const
{
	return m_names.empty() ? std::string() : m_names[static_cast<std::size_t>(m_current)];
}

void TSLivePhotoPicker::Next()
{
	if (m_names.empty())
		return;
	m_current = (m_current + 1) % Count();
	ShowCurrent();
}

void TSLivePhotoPicker::Previous()
{
	if (m_names.empty())
		return;
	// Adding Count() first keeps the remainder from going negative: with 5 pictures, 0 becomes (0
	// + 5 - 1) % 5 = 4.
	m_current = (m_current + Count() - 1) % Count();
	ShowCurrent();
}

void TSLivePhotoPicker::ShowCurrent()
{
	m_preview.reset();
	m_previewMade = false;
	m_error.clear();
}

bool TSLivePhotoPicker::Choose()
{
	if (m_names.empty())
		return false;
	// Loaded into a local, so a failed read leaves an earlier m_picked as it was.
	PlatformPicture picture;
	if (!Platform_LoadPicture(m_folder + "/" + CurrentName(), picture, m_error))
		return false;
	m_picked = std::move(picture);
	return true;
}

TSLivePhotoPicker::Result TSLivePhotoPicker::HandleEvent(const _event& e)
{
	if (e.kind == CTSLiveTouchpad::kPress)
	{
		m_pressX = e.x;
		m_pressY = e.y;
		return Result::Open;
	}
	if (e.kind != CTSLiveTouchpad::kRelease)
		return Result::Open;
	const int x = m_pressX, y = m_pressY;
	// -1 lies outside all four buttons, so a release with no press before it hits none.
	m_pressX = m_pressY = -1;
	auto tapped = [&](const _TouchRect& r) { return Inside(r, x, y) && Inside(r, e.x, e.y); };
	if (tapped(kBack))
		return Result::Cancelled;
	// A failed Choose falls through to Open, which keeps the picker up with m_error to show.
	if (tapped(kChoose) && Choose())
		return Result::Picked;
	if (tapped(kPrevious))
		Previous();
	else if (tapped(kNext))
		Next();
	return Result::Open;
}

void TSLivePhotoPicker::Paint(TSLiveStateHandler* handler)
{
	CTSLiveGraphics* g = handler ? handler->GetGraphics() : nullptr;
	if (!g)
		return;
	g->m_color = 0xFF202020;
	g->FillRect(0, 0, CTSLiveGraphics::kFrameWidth, CTSLiveGraphics::kFrameHeight);

	if (!m_previewMade && !m_names.empty())
	{
		// The picture fitted into the preview square, keeping its shape.
		m_previewMade = true;
		// The flag is already set, so a file that cannot be read is tried once, not on each frame.
		PlatformPicture picture;
		std::string error;
		std::vector<std::uint8_t> png;
		if (Platform_LoadPicture(m_folder + "/" + CurrentName(), picture, error))
		{
			// A 720 x 360 picture gets scale 0.25 and becomes 180 x 90; smaller ones are not
			// enlarged, and the minimum of 1 keeps a very thin one from losing a side.
			const float scale = std::min(1.0f, static_cast<float>(kPreviewSide) / std::max(picture.width, picture.height));
			m_previewW = std::max(1, static_cast<int>(picture.width * scale));
			m_previewH = std::max(1, static_cast<int>(picture.height * scale));
			if (Platform_EncodePNG(Platform_ScalePicture(picture, m_previewW, m_previewH), png))
				m_preview.reset(new CGLImage(reinterpret_cast<const char*>(png.data()), static_cast<int>(png.size())));
		}
		else
			m_error = error;
	}
	if (m_preview && m_preview->GetTexture() != 0)
		g->DrawRegion(m_preview.get(), 0, 0, m_previewW, m_previewH, 0, 240 - m_previewW / 2, 155 - m_previewH / 2, 0);

	if (CTSLiveFont* font = handler->GetFont(kTextFont))
	{
		std::string title = m_names.empty() ? std::string("No pictures in ") + m_folder
											: CurrentName() + "  " + std::to_string(m_current + 1) + " / " +
				  std::to_string(Count());
		font->DrawString(g, title.c_str(), 240, 30, kAnchorHCenter | kAnchorVCenter, 440);
		if (!m_error.empty())
			font->DrawString(g, m_error.c_str(), 240, 250, kAnchorHCenter | kAnchorVCenter, 440);
	}
	if (Count() > 1)
	{
		DrawLabel(handler, kPrevious, "<");
		DrawLabel(handler, kNext, ">");
	}
	DrawLabel(handler, kBack, "Back");
	if (!m_names.empty())
		DrawLabel(handler, kChoose, "OK");
}

} // namespace tslive
