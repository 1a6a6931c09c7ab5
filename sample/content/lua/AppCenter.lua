-- The platform bridge sets fields of this table by name.
return {}
