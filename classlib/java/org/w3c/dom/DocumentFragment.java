package org.w3c.dom;

/** A light document, for moving parts of a tree about. */
public interface DocumentFragment extends Node {}
