// Writing a class file: the header, the fields, the methods and the attributes, and the pool that they all use.
#include "emit/class_writer.h"

#include "emit/method_generator.h"
#include "support/diagnostics.h"
#include "support/files.h"

namespace javac {
namespace {

// The machine's limit for one call, where a long or a double counts as two words.
constexpr int kMaxArgumentWords = 255;

// Writes one class. The methods that build tables return bytes and, as they go, add to the pool
// what those bytes refer to, so the order of the calls matters.
class ClassWriter {
public:
    ClassWriter(ClassTable& classes, ClassSymbol* cls, const ClassFileForm& form)
        : classes_(classes), cls_(cls), form_(form), pool_(cls->position) {}

    // The pool comes first in the file, but is complete only when all the rest is written.
    std::string write() {
        Bytes body;
        // Index 0 stands for no superclass, as in the root class.
        body.u2(classFlags()).u2(pool_.classEntry(cls_)).u2(cls_->superclass() ? pool_.classEntry(cls_->superclass()) : 0);
        body.append(classTable(cls_->interfaces()));
        body.append(fieldTable());
        body.append(methodTable());
        // This must come last in the body, because InnerClasses lists the nested classes that the
        // fields, methods and headers have put in the pool by then.
        body.append(classAttributes());

        Bytes file;
        file.u4(kClassFileMagic).u2(form_.version.minor).u2(form_.version.major);
        pool_.writeTo(file);
        return file.append(body).str();
    }

private:
    // The machine knows only public and package classes; the true access of a nested one is in InnerClasses.
    Flags classFlags() const {
        // Other modifiers, such as private, static and strictfp, have no place in the class's own
        // flags and are masked out. A protected class becomes public, as subclasses in other
        // packages must be able to reach it.
        Flags flags = cls_->flags & (kFinal | kInterface | kAbstract);
        return flags | (cls_->is(kPublic | kProtected) ? kPublic : 0) | (cls_->isInterface() ? 0 : kAccSuper);
    }

    // A count and then pool indices: the layout shared by the list of interfaces and the
    // Exceptions attribute.
    Bytes classTable(const ClassList& classes) {
        Table table;
        for (ClassSymbol* cls : classes) table.addRow().u2(pool_.classEntry(cls));
        return table.bytes();
    }

    // The caller passes the attributes peculiar to a field or a method, and the common ones are
    // added before the row is written, since their bytes end it.
    void addMember(Table& table, const Symbol* member, Flags flags, std::string_view descriptor, Table& attributes) {
        // Checked before the row is added, because the count has 16 bits: the member after the
        // 65535th would wrap it to 0.
        if (table.count() == kMaxU2) fail(cls_->position, "too many members");
        if (member->is(kSynthetic)) pool_.addAttribute(attributes, "Synthetic", {});
        if (member->is(kDeprecated)) pool_.addAttribute(attributes, "Deprecated", {});
        table.addRow().u2(flags).u2(pool_.utf8(member->name.str())).u2(pool_.utf8(descriptor)).append(attributes.bytes());
    }

    Bytes fieldTable() {
        Table table;
        for (const FieldSymbol* field : cls_->fields()) {
            Table attributes;
            if (field->constant) {
                // The attribute holds just a two-byte index; the value itself is in the pool.
                pool_.addAttribute(attributes, "ConstantValue", Bytes().u2(pool_.constant(field->position, field->constant)));
            }
            addMember(table, field, field->flags, field->type->descriptor, attributes);
        }
        return table.bytes();
    }

    Bytes methodTable() {
        Table table;
        for (const MethodSymbol* method : cls_->methods()) {
            if (method->argumentWords() > kMaxArgumentWords) fail(method->position, "too many parameters");
            Table attributes;
            // Abstract and native methods have no body, and must have no Code attribute.
            if (method->body) pool_.addAttribute(attributes, "Code", generateCode(classes_, pool_, method, form_.debug));
            if (!method->thrown.empty()) pool_.addAttribute(attributes, "Exceptions", classTable(method->thrown));
            // A class file can mark only methods as strictfp, so the class's flag is passed on to
            // each method that has code.
            Flags inherited = method->body ? cls_->flags & kStrict : 0;
            addMember(table, method, method->flags | inherited, method->descriptor(), attributes);
        }
        return table.bytes();
    }

    Bytes classAttributes() {
        Table attributes;
        if (form_.debug.source) {
            pool_.addAttribute(attributes, "SourceFile", Bytes().u2(pool_.utf8(fileNameOf(cls_->position.file->path()))));
        }
        // The table is built first, as an empty one is left out altogether.
        if (Table inner = innerClassTable(); inner.count() > 0) pool_.addAttribute(attributes, "InnerClasses", inner.bytes());
        if (cls_->is(kDeprecated)) pool_.addAttribute(attributes, "Deprecated", {});
        return attributes.bytes();
    }

    // A record for each member class and each nested class in the pool. Writing one may add its outer class to these.
    Table innerClassTable() {
        // Member classes must be listed even if no code here mentions them, so they are put in the
        // pool first.
        for (ClassSymbol* member : cls_->memberClasses()) pool_.classEntry(member);
        Table table;
        // The size is read anew each time, since the list may grow: if only A.B.C is in the pool,
        // its row adds A.B as the outer class, which then gets a row of its own.
        for (size_t i = 0; i < pool_.nestedClasses().size(); i++) {
            ClassSymbol* inner = pool_.nestedClasses()[i];
            // Local and anonymous classes are not members, so their outer index is 0, and an
            // anonymous class has 0 for its name as well.
            uint32_t outer = inner->nesting == Nesting::Member ? pool_.classEntry(inner->owner) : 0;
            uint32_t name = inner->name.empty() ? 0 : pool_.utf8(inner->name.str());
            // Unlike classFlags, this keeps private, protected and static, which is where the
            // compiler and reflection read them from.
            table.addRow().u2(pool_.classEntry(inner)).u2(outer).u2(name).u2(inner->flags & ~kStrict);
        }
        return table;
    }

    ClassTable& classes_;
    ClassSymbol* cls_;
    const ClassFileForm& form_;
    ConstantPool pool_;
};

}  // namespace

std::string writeClass(ClassTable& classes, ClassSymbol* cls, const ClassFileForm& form) {
    return ClassWriter(classes, cls, form).write();
}

}  // namespace javac
