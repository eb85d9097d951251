// The link check of a layer (cmake/Layers.cmake): linking it resolves every call the layer makes,
// with only the layers below it at hand. It is never run.
int main()
{
	return 0;
}
