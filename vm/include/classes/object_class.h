// The class of an object where no array class is wanted: for names in messages, and for finding methods.
#pragma once

#include "classes/class_model.h"
#include "instance.h"
#include "storage/object.h"

// An array counts as a java/lang/Object. Unlike clGetObjectClass this never loads or allocates.
inline ClassBlock* plainClassOf(const Object* object) {
    return object->isArray() ? jvm.cl.classes.object : object->methodTable->clazz;
}
