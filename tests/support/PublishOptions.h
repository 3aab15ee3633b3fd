#pragma once
// Publish options for tests whose menu images come from a scratch library.
#include "core/publish/modPublish.h"
#include "support/MediaLibrary.h"

inline modPublish::Options LibraryOptions(const MediaLibrary& media) {
  modPublish::Options options;
  options.mediaPath = media.Path();
  return options;
}
