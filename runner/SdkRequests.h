#pragma once

#include <functional>
#include <string>

#include "runner/Protocol.h"

namespace runner {

/// Calls one native callback entry as the Java side would, with the
/// request's "args"; throws RequestError on arguments it cannot take.
using SdkEntryHandler = std::function<void(const Request& request)>;

/// Adds an entry that {"op":"sdk_answer","entry":name} may call. Files of
/// later features register theirs at static initialisation, like requests:
///   static const bool registered = runner::registerSdkEntry("nativeCallback", call);
bool registerSdkEntry(const std::string& name, SdkEntryHandler handler);

}  // namespace runner
