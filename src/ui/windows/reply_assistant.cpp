#include "ui/windows/reply_assistant.h"

// The interface's meta-object is generated beside this file.
