#pragma once

#include "IGUIElement.h"

#include <irrlicht/dimension2d.h>

namespace irr
{
class IOSOperator;
namespace io
{
class IFileSystem;
}
namespace video
{
class IVideoDriver;
}

namespace gui
{

//! Builds, keeps and draws the GUI elements and routes pointer and key events to them.
class IGUIEnvironment : public virtual IReferenceCounted
{
public:
	//! Draws every visible element, in tree order.
	virtual void drawAll() = 0;
	//! A pointer or key event, in the environment's pixels; true when an element used it.
	virtual bool postEventFromUser(const SEvent& event) = 0;
	//! Where GUI events go (the device sets its user receiver here).
	virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;
	virtual IEventReceiver* getUserEventReceiver() const = 0;

	virtual video::IVideoDriver* getVideoDriver() const = 0;
	virtual io::IFileSystem* getFileSystem() const = 0;
	virtual IGUIElement* getRootGUIElement() = 0;

	//! The GUI's own pixel space; drawing scales it onto the target size (the driver's 2D space).
	virtual void setScreenSize(const core::dimension2d<s32>& size) = 0;
	virtual const core::dimension2d<s32>& getScreenSize() const = 0;
	virtual void setTargetSize(const core::dimension2d<s32>& size) = 0;

	//! The folders a file dialog may show (absolute paths); none set: none.
	virtual void setFileDialogFolders(const std::vector<std::string>& folders) = 0;
	virtual const std::vector<std::string>& getFileDialogFolders() const = 0;

	virtual void setFocus(IGUIElement* element) = 0;
	virtual IGUIElement* getFocus() const = 0;
	//! Forgets the focus and any pointer capture that the element (or one below it) holds.
	virtual void removeFocus(IGUIElement* element) = 0;
	//! Removes every element.
	virtual void clear() = 0;

	virtual IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = 0,
		IGUIElement* parent = 0, s32 id = -1) = 0;
	virtual IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
		const wchar_t* text = 0) = 0;
	virtual IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = 0,
		s32 id = -1, const wchar_t* text = 0) = 0;
	virtual IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
		bool wordWrap = true, IGUIElement* parent = 0, s32 id = -1) = 0;
	virtual IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
		IGUIElement* parent = 0, s32 id = -1) = 0;
	virtual IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1) = 0;
	virtual IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent = 0,
		bool fillBackground = false, bool border = true, s32 id = -1) = 0;
	//! The menu bar across the top of the parent.
	virtual IGUIContextMenu* addMenu(IGUIElement* parent = 0, s32 id = -1) = 0;
	virtual IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = 0, bool modal = true,
		IGUIElement* parent = 0, s32 id = -1) = 0;

	//! Width in pixels of the text in the built-in font.
	virtual s32 getTextWidth(const wchar_t* text) const = 0;
	//! Drawing helpers for elements, in the environment's pixels.
	virtual void drawRectangle(video::SColor color, const core::rect<s32>& r, const core::rect<s32>* clip = 0) = 0;
	virtual void drawFrame(video::SColor color, const core::rect<s32>& r, const core::rect<s32>* clip = 0) = 0;
	virtual void drawText(const wchar_t* text, const core::rect<s32>& r, video::SColor color, bool centred,
		const core::rect<s32>* clip = 0) = 0;
};

//! Whether `path` names something inside one of the folders (after resolving "." and "..",
//! and symbolic links of the parts that exist). A folder itself counts as inside.
bool IsPathInsideFolders(const std::string& path, const std::vector<std::string>& folders);

//! A new GUI environment over the driver (one reference, owned by the caller).
IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);

} // end namespace gui
} // end namespace irr
