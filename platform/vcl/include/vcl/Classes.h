#pragma once
// Objects, components, events, lists, strings, collections and streams.
#include "vcl/Collection.h"
#include "vcl/Component.h"
#include "vcl/Events.h"
#include "vcl/List.h"
#include "vcl/Messages.h"
#include "vcl/Object.h"
#include "vcl/Persistent.h"
#include "vcl/Set.h"
#include "vcl/Stream.h"
#include "vcl/Strings.h"
