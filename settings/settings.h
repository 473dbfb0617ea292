#pragma once
// What the rest of the program may use of the settings area: the message windows that the wait box
// and the message tips open.

#include "settings/frmT_Message.h"
#include "settings/frmT_MessageShow.h"
