#pragma once

// The widget side of the layout reader: builds the node types that draw
// (Sprite, Button, Text, ...) from their JSON objects. Private to
// engine/anim; RapidJSON stays out of public headers.

#include <string>

#include "engine/anim/JsonFields.h"
#include "engine/anim/TimelineData.h"

namespace engine {
class Node;
}

namespace engine::layout {

/// An image reference object ({"file": ..} or {"frame": .., "plist": ..});
/// empty when v is null or not such an object.
ImageRef readImageRef(const json::Value* v);

/// The widget of a widget type, with its own keys read (not the common
/// ones); autoreleased. nullptr when type is not a widget type.
Node* createWidget(const std::string& type, const json::Value& object);

/// Settings that need the common keys first (a scroll view's inner size
/// needs the view's size; touch flags of every widget).
void finishWidget(Node& node, const std::string& type, const json::Value& object);

/// Whether the type takes its content size from its picture or text (the
/// layout's "size" is then not applied).
bool sizesItself(const std::string& type);

/// The node that receives a widget's children (a scroll view's inner
/// container); the node itself for every other type.
Node& childContainer(Node& node);

/// Shows another picture on a Sprite, ImageView or Button (its normal
/// image); other nodes are left alone. Does nothing when the picture is the
/// one already shown.
void applyImage(Node& node, const ImageRef& image);

}  // namespace engine::layout
