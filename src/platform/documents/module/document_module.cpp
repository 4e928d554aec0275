// The document back-end as a module of its own, opened by OnDemandDocumentReader at the first read.

#include "platform/documents/linux_document_reader.h"

extern "C" __attribute__((visibility("default"))) orvane::platform::DocumentReader*
orvane_make_document_reader() {
  return new orvane::platform::LinuxDocumentReader();
}
