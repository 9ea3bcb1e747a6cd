#include "platform/lua/pb/Registry.h"

#include <climits>
#include <set>
#include <vector>

namespace platform::lua::pb {

namespace gp = google::protobuf;

namespace {

class Collector : public gp::DescriptorPool::ErrorCollector {
 public:
  void AddError(const std::string& filename, const std::string& element, const gp::Message*, ErrorLocation,
                const std::string& message) override {
    if (!text.empty()) text += "; ";
    text += filename + ": " + (element.empty() ? "" : element + ": ") + message;
  }
  std::string text;
};

// Deeper import chains than this are taken for damaged input rather than
// risking the native stack on them.
constexpr int kMaxImportDepth = 256;

}  // namespace

Registry::Registry() = default;

Registry::~Registry() { Clear(); }

void Registry::Clear() {
  factory_.reset();
  pool_.reset();
  files_.clear();
}

Status Registry::Build(FileMap& files, gp::DescriptorPool& pool) {
  std::set<std::string, std::less<>> built, building;
  // Depth-first over the imports so that each file comes after the files it
  // imports, whatever order the set lists them in.
  auto build = [&](auto& self, const std::string& name, const std::string& importer, int depth) -> Status {
    if (built.count(name)) return {};
    if (depth > kMaxImportDepth) return Error("imports nested deeper than " + std::to_string(kMaxImportDepth));
    if (!building.insert(name).second) return Error("import cycle through '" + name + "'");
    auto it = files.find(name);
    if (it == files.end()) {
      // A set made without --include_imports may still lean on the
      // well-known types that libprotobuf carries.
      const gp::FileDescriptor* known = gp::DescriptorPool::generated_pool()->FindFileByName(name);
      if (known == nullptr) return Error("'" + importer + "' imports '" + name + "', which is not loaded");
      gp::FileDescriptorProto proto;
      known->CopyTo(&proto);
      it = files.emplace(name, std::move(proto)).first;
    }
    // A std::map keeps this reference valid while imports are added.
    const gp::FileDescriptorProto& proto = it->second;
    for (const std::string& dep : proto.dependency())
      if (Status imported = self(self, dep, name, depth + 1); !imported) return imported;
    Collector collector;
    if (pool.BuildFileCollectingErrors(proto, &collector) == nullptr)
      return Error(collector.text.empty() ? "cannot build '" + name + "'" : collector.text);
    building.erase(name);
    built.insert(name);
    return {};
  };
  std::vector<std::string> names;
  for (const auto& [name, proto] : files) names.push_back(name);
  for (const std::string& name : names)
    if (Status done = build(build, name, name, 0); !done) return done;
  return {};
}

Status Registry::Load(std::string_view bytes) {
  gp::FileDescriptorSet set;
  if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
      !set.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
    return Error("not a serialized FileDescriptorSet");
  // Nearly any short byte string parses as an empty set; one without files
  // is almost surely not what the caller meant to load.
  if (set.file_size() == 0) return Error("the descriptor set has no files");

  FileMap files = files_;
  std::set<std::string, std::less<>> inSet;
  for (const gp::FileDescriptorProto& file : set.file()) {
    if (file.name().empty()) return Error("a file of the descriptor set has no name");
    bool again = !inSet.insert(file.name()).second;
    auto [it, added] = files.emplace(file.name(), file);
    if (!added && it->second.SerializeAsString() != file.SerializeAsString())
      return Error("'" + file.name() + "' " +
                   (again ? "comes twice in the set with different content"
                          : "is already loaded with other content (pb.clear() first)"));
  }
  auto pool = std::make_unique<gp::DescriptorPool>();
  if (Status built = Build(files, *pool); !built) return built;

  factory_.reset();
  pool_ = std::move(pool);
  factory_ = std::make_unique<gp::DynamicMessageFactory>(pool_.get());
  files_ = std::move(files);
  return {};
}

const gp::Descriptor* Registry::FindMessage(std::string_view name) const {
  if (!pool_) return nullptr;
  if (!name.empty() && name.front() == '.') name.remove_prefix(1);
  return pool_->FindMessageTypeByName(std::string(name));
}

std::unique_ptr<gp::Message> Registry::New(const gp::Descriptor* type) {
  return std::unique_ptr<gp::Message>(factory_->GetPrototype(type)->New());
}

Result<std::unique_ptr<gp::Message>> Registry::Decode(std::string_view typeName, std::string_view bytes) {
  const gp::Descriptor* type = FindMessage(typeName);
  if (type == nullptr) return Error("unknown message type");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return Error("input larger than 2 GiB");
  std::unique_ptr<gp::Message> message = New(type);
  if (!message->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())))
    return Error("the bytes are not a valid " + type->full_name());
  if (!message->IsInitialized()) return Error("missing required field(s): " + message->InitializationErrorString());
  return message;
}

}  // namespace platform::lua::pb
