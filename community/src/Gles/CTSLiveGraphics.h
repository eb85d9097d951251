#pragma once

// The client's 2D drawing on OpenGL ES 1.1: a clip rectangle, a current colour, picture regions
// with mirror and quarter-turn transforms, rectangles, lines and triangles, and drawing passes.
// The screens draw on a landscape frame of 480 x 320 (x right, y down); every 2D pass turns it a
// quarter turn onto the portrait viewport of 320 x 480, and half a turn more when the device is
// held landscape right. All vertex data is 16.16 fixed point.

#include <GLES/gl.h>

#include <cstdint>
#include <memory>

namespace tslive
{

class CTSLiveImage;

//! Anchor bits: 1 centre horizontally, 8 right, 2 centre vertically, 0x20 bottom.
enum : unsigned
{
	kAnchorHCenter = 1,
	kAnchorVCenter = 2,
	kAnchorLeft = 4,
	kAnchorRight = 8,
	kAnchorTop = 0x10,
	kAnchorBottom = 0x20
};

class CTSLiveGraphics
{
public:
	//! The landscape frame.
	static constexpr int kFrameWidth = 480;
	static constexpr int kFrameHeight = 320;

	virtual ~CTSLiveGraphics() = default;

	//! clip = (x, y, x + w, y + h), kept within the 16-bit range; not bounded by the screen.
	virtual void SetClip(int x, int y, int w, int h);
	//! clip = the whole frame.
	virtual void ResetClip();
	virtual void SaveClip();
	virtual void LoadClip();
	virtual unsigned ToNativeColor(unsigned) { return 0; }
	virtual unsigned ToRGB24Color(unsigned) { return 0; }
	virtual void SetPixel(int, int, unsigned) {}
	//! Draws the region (srcX, srcY, w, h) of the picture with a transform (0 to 7) at (x, y),
	//! cut to the clip rectangle. The anchor is not used.
	virtual void DrawRegion(CTSLiveImage* image, int srcX, int srcY, int w, int h, int transform, int x, int y,
		unsigned anchor) = 0;
	//! The whole picture at (x, y) placed by the anchor.
	virtual void DrawImage(CTSLiveImage* image, int x, int y, int anchor);
	virtual void DrawRegion_NoClip_NoTranslat(CTSLiveImage* image, int srcX, int srcY, int w, int h, int transform,
		int x, int y, unsigned anchor) = 0;
	virtual void FillRect(int x, int y, int w, int h) = 0;
	virtual void DrawArc(int, int, int, int) {}
	//! The line cut to the clip rectangle (ClipLine); nothing when it lies outside.
	virtual void DrawLine(int x1, int y1, int x2, int y2);
	virtual void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) = 0;
	virtual void DrawCircle(int, int, int) {}
	virtual void FillCircle(int, int, int) {}
	virtual void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) = 0;
	virtual void BeginDraw2D(int w, int h) = 0;
	virtual void EndDraw2D() = 0;
	virtual void BeginScale(float sx, float sy, int cx, int cy) = 0;
	virtual void EndScale() = 0;
	virtual void EnableBatch(bool on) = 0;
	virtual void BeginDraw3D() = 0;
	virtual void EndDraw3D() = 0;
	virtual void BeginRotate(float degrees, int cx, int cy) = 0;
	virtual void EndRotate() = 0;
	virtual void FillHLineT(int, int, int, int, CTSLiveImage*, void*, int, int, unsigned) {}

	//! Cuts the line (x1, y1)-(x2, y2) to the rectangle (left, top, width, height); false when
	//! nothing of it lies inside.
	static bool ClipLine(int left, int top, int width, int height, int& x1, int& y1, int& x2, int& y2);
	//! The flags of a transform: bit 0 mirror horizontally, bit 1 vertically, bit 2 swap axes.
	static int TransformToFlag(int transform);

	int GetClipLeft() const { return m_clipLeft; }
	int GetClipTop() const { return m_clipTop; }
	int GetClipRight() const { return m_clipRight; }
	int GetClipBottom() const { return m_clipBottom; }

	//! The current colour (ARGB); screens and fonts set it directly.
	std::uint32_t m_color = 0xFF000000;
	//! Set: picture regions are tinted by the current colour; clear: each region draw first
	//! resets the colour to opaque white.
	bool m_tint = false;

protected:
	std::int16_t m_clipLeft = 0, m_clipTop = 0, m_clipRight = kFrameWidth, m_clipBottom = kFrameHeight;
	std::int16_t m_savedLeft = 0, m_savedTop = 0, m_savedRight = kFrameWidth, m_savedBottom = kFrameHeight;
};

class CTSLiveGraphicsGL : public CTSLiveGraphics
{
public:
	static constexpr int kBatchRegions = 32;
	static constexpr int kQuadsPerRegion = 512;

	CTSLiveGraphicsGL();
	~CTSLiveGraphicsGL() override;

	void DrawRegion(CTSLiveImage* image, int srcX, int srcY, int w, int h, int transform, int x, int y,
		unsigned anchor) override;
	void DrawRegion_NoClip_NoTranslat(CTSLiveImage* image, int srcX, int srcY, int w, int h, int transform, int x,
		int y, unsigned anchor) override;
	void FillRect(int x, int y, int w, int h) override;
	void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override;
	void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) override;
	void BeginDraw2D(int w, int h) override;
	void EndDraw2D() override;
	void BeginScale(float sx, float sy, int cx, int cy) override;
	void EndScale() override;
	void EnableBatch(bool on) override { m_batch = on; }
	void BeginDraw3D() override;
	void EndDraw3D() override;
	void BeginRotate(float degrees, int cx, int cy) override;
	void EndRotate() override;

	bool IsBatching() const { return m_batch; }
	//! The regions opened in the running pass.
	int GetBatchRegionCount() const { return m_regionCount; }

private:
	struct Region;

	void SetGLColor(std::uint32_t argb);
	void DrawBatch();
	// Adds a quad to the batch; false when every region is full (the caller draws it at once).
	bool AddToBatch(GLuint texture, const GLfixed* vertices, const GLfixed* texCoords);

	GLfixed m_depth = 0;
	bool m_batch = false;
	std::unique_ptr<Region[]> m_regions;
	int m_regionCount = 0;
	std::unique_ptr<GLushort[]> m_indices;
};

//! The display: its mode is 1 when made; the root sets 0.
class CTSLiveDisplay
{
public:
	bool InitializeScreen() { return true; }
	int GetDisplayMode() const { return 0; }
	void SetDisplayMode(int mode) { m_mode = mode; }
	int GetStoredMode() const { return m_mode; }

private:
	int m_mode = 1;
};

//! Sixteen 16.16 values.
struct GLTmatrix
{
	GLfixed m[16] = {};
	void SetIdentity();
};

class CTSLive;
class CTSLiveMutableImage;

//! Sets the OpenGL state the client runs in when it comes up.
class CTSLiveGlRenderer
{
public:
	bool Init(CTSLive* root, CTSLiveMutableImage* target);
	bool InvertAspect(CTSLive* root, CTSLiveMutableImage* target) { return Init(root, target); }
	void BackFaceCulling(bool on);
	void PerspectiveCorrection(bool nicest);

private:
	CTSLiveMutableImage* m_target = nullptr;
};

//! A camera record nothing reads.
class CTSLiveGL3DCamera
{
public:
	explicit CTSLiveGL3DCamera(bool perspective = false) : m_perspective(perspective) {}
	void Init(CTSLive* root, bool perspective);
	void Update(int) {}

	GLTmatrix m_projection;
	GLTmatrix m_view;
	int m_viewport[4] = {0, 0, 0, 0};
	GLfixed m_near = 0, m_far = 0, m_fov = 0;
	bool m_perspective;
};

} // namespace tslive
