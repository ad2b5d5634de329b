// The XML document, its elements and their attributes.
#pragma once

#include "QimbaXmlAttr.h"
#include "QimbaXmlDoc.h"
#include "QimbaXmlElem.h"
