#pragma once
// The device services the game reaches through the engine, all at once. Each is a narrow
// interface with a real desktop implementation and a recording or scripted one for tests, in a
// header of its own; include the one a file uses.

#include "platform/device/analytics.h"
#include "platform/device/package_query.h"
#include "platform/device/random.h"
#include "platform/device/screen.h"
#include "platform/device/url_opener.h"
