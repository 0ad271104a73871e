package org.w3c.dom;

/** A reference to an entity, left unexpanded. */
public interface EntityReference extends Node {}
