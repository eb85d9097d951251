// Stands in for the dialog box until the level runtime exists.
#pragma once

//! A message box of the level. It holds no sprite or resource yet.
class mzDialogBox
{
public:
	virtual ~mzDialogBox() {}

	//! Releases the dialog's sprite object and its resource.
	void Release() {}
};

//! The help dialog; the application releases it at shut-down.
extern mzDialogBox g_HelpDialog;
