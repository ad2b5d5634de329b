// What a resource handle holds: a resource by ID, whose object a cache owns,
// or a value of its own.
#pragma once

#define QIMBA_LOAD_KIND_RES 100
#define QIMBA_LOAD_KIND_OWN 101
