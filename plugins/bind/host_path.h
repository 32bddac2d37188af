// Host paths on this file system: the drive prefix the host may write
// ("C:") means nothing here, and the host's file system ignores ASCII case
// where this one does not.
#pragma once

#include <string>
#include <string_view>

namespace brimble {

// `hostPath` without a leading drive prefix (an ASCII letter and ':').
std::string_view withoutDrivePrefix(std::string_view hostPath);

// `path` (on disk, '/' separated) with each component that does not exist
// as written replaced by the name on disk that equals it ignoring ASCII case
// (the smallest such name when there are several). Below a component found
// in neither form the rest is kept as written.
std::string matchDiskCase(const std::string& path);

}  // namespace brimble
