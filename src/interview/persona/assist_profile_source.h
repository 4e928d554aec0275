#pragma once

#include "cloud/ai_request.h"
#include "interview/persona/assist_profile.h"

namespace orvane {

// The persona fields the cloud requests' persona block is built from.
AIRequest::ProfileSource profileSource(const AssistProfile& profile);

}  // namespace orvane
