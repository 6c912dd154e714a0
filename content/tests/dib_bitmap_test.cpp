#include "content/dib_bitmap.h"

#include <gtest/gtest.h>
