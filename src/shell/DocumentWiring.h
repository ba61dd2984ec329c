#pragma once

// Connects the rooms above the documents to what happens to the documents
// (documents/DocumentEvents.h). Done once, before any document or dialog is
// made, so these receivers run first and in the documents' own order;
// calling it again changes nothing.
void wireDocuments();
