#pragma once

// The GStreamer types that interfaces mention, so that their users needn't compile GStreamer's headers.

// NOLINTBEGIN(bugprone-reserved-identifier)
using GstBuffer = struct _GstBuffer;
using GstBus = struct _GstBus;
using GstCaps = struct _GstCaps;
using GstElement = struct _GstElement;
using GstEvent = struct _GstEvent;
using GstMessage = struct _GstMessage;
using GstObject = struct _GstObject;
using GstPad = struct _GstPad;
using GstPipeline = struct _GstPipeline;
// NOLINTEND(bugprone-reserved-identifier)
