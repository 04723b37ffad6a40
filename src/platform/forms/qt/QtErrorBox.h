// The standard error box as a Qt message box.
#pragma once

#include "platform/forms/DisplayBackend.h"

class QWidget;

// Shows `box` modally, centred over `parent` when there is one: the
// application's title, the error icon, the text as plain text and one OK
// button. Returns when the user has closed it. The pointer shows as an arrow
// over the box even while the application holds the hourglass.
void RunErrorBox(const ErrorBox& box, QWidget* parent);
