#pragma once
// Exceptions, formatting, conversions and files.
#include "vcl/Conversions.h"
#include "vcl/Exceptions.h"
#include "vcl/Files.h"
#include "vcl/Format.h"
